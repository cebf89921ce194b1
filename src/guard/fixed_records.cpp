/*
 * Settles the one record length that --format=fixed works with, and holds an existing text file's
 * size against it unless the mode is a dump. The lengths come from the compiled layout or, without
 * one, from a compiler run in a temporary directory, whose C output is read whole and searched for
 * two assignments. An empty result from prepare_fixed_records means that the compiler failed and
 * its status is in the run's return code; the other refusals go through the stop functions.
 */
#include "guard/fixed_records.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "guard/data_paths.hpp"
#include "guard/text_records.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// Single-quotes `word` for the shell.
std::string shell_quoted(const std::string& word) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The number after "NAME = " in `c_source`.
std::optional<std::int64_t> assigned_number(std::string_view c_source, std::string_view name) {
  const std::string assignment = std::string(name) + " = ";
  // The first match counts, and the name must be followed by exactly one blank, an equals sign and
  // one blank.
  const auto at = c_source.find(assignment);
  if (at == std::string_view::npos) return std::nullopt;
  const char* begin = c_source.data() + at + assignment.size();
  std::int64_t number = 0;
  // from_chars skips no leading blanks and reports a number too large for 64 bits as an error, so
  // both give an empty result.
  const auto [end, error] = std::from_chars(begin, c_source.data() + c_source.size(), number);
  if (error != std::errc() || end == begin || *end != ';') return std::nullopt;
  return number;
}

std::optional<std::string> read_whole(Files& files, const std::string& path) {
  int error = 0;
  const auto file = files.open_input(path, error);
  if (!file) return std::nullopt;
  std::string content;
  std::vector<char> block(64 * 1024);
  long count = 0;
  while ((count = file->read(block)) > 0)
    content.append(block.data(), static_cast<std::size_t>(count));
  file->close();
  // A negative count is a failed read: the part already read is dropped, so that a cut translation
  // is not searched for lengths.
  if (count < 0) return std::nullopt;
  return content;
}

// The record lengths of the generated program's text file, from its C
// translation; empty, with `return_code` set to the compiler's status, when
// the translation fails.
std::optional<RecordLengths> measure(Platform& platform, bool free_format,
                                     const std::string& compiler, std::int32_t& return_code) {
  const std::string directory = platform.make_temporary_directory();
  if (directory.empty()) {
    error_stop(platform, {"Error: no directory for the record length of --format=fixed: " +
                          std::string(std::strerror(errno))});
  }
  const std::string c_path = directory + "/KESTRILX.c";
  // The compiler goes in unquoted, so the shell splits it into a command and its options; only the
  // path is quoted. Standard output is discarded, while standard error stays open for the
  // compiler's messages.
  const std::string command = compiler + (free_format ? " -C -F" : " -C") + " -o " +
                              shell_quoted(c_path) + " KESTRILX.COB >/dev/null";
  // Output still buffered here would otherwise appear after the compiler's messages.
  platform.flush_output();
  const CommandEnd end = platform.run_command(command, {});
  // The translation must be read before its directory is removed, and the removal comes before the
  // throw and the returns below, so that none of them leaves the directory behind.
  const auto c_source = end.exit_status == 0 ? read_whole(platform, c_path) : std::nullopt;
  platform.remove_temporary_directory(directory);
  // Tested before the exit status, so that an interrupt is not taken for a failed translation;
  // signal 2 ends the run with status 130.
  if (end.interrupted_by != 0) throw RunStop{128 + end.interrupted_by};
  if (end.exit_status != 0) {
    return_code = end.exit_status;
    return std::nullopt;
  }
  const auto lengths = c_source ? seq_file_record_lengths(*c_source) : std::nullopt;
  // A length of zero must not leave here, because prepare_fixed_records divides by it.
  if (!lengths || lengths->longest <= 0) {
    error_stop(platform, {"Error: the record length of --format=fixed is not in the compiler's "
                          "translation of KESTRILX.COB; use --format=text"});
  }
  return lengths;
}

}  // namespace

std::optional<RecordLengths> seq_file_record_lengths(std::string_view c_source) {
  const auto shortest = assigned_number(c_source, "h_SEQ_FILE->record_min");
  const auto longest = assigned_number(c_source, "h_SEQ_FILE->record_max");
  if (!shortest || !longest) return std::nullopt;
  return RecordLengths{*shortest, *longest};
}

std::optional<std::int64_t> prepare_fixed_records(Run& run, const std::string& compiler,
                                                  const std::optional<CompiledLayout>& layout) {
  // The translation made for the checks has the lengths; only where it gave
  // none (a source that does not compile) is the source translated again, so
  // that the compiler's messages and status reach the user.
  const auto lengths = layout ? std::optional<RecordLengths>{RecordLengths{
                                    static_cast<std::int64_t>(layout->text_record_min),
                                    static_cast<std::int64_t>(layout->text_record_max)}}
                              : measure(run.platform, run.output.free_format_flag == flag_set,
                                        compiler, run.return_code);
  if (!lengths) return std::nullopt;
  if (lengths->shortest != lengths->longest) {
    error_stop(run, {"Error: --format=fixed takes records of one length, and this record "
                     "layout's records run from " +
                     std::to_string(lengths->shortest) + " to " + std::to_string(lengths->longest) +
                     " bytes (RECORD VARYING, RECORD CONTAINS ... TO ..., or OCCURS "
                     "DEPENDING ON); copy this file with --format=text"});
  }
  const std::int64_t length = lengths->longest;
  const std::string text_path = text_file_name(run.args, run.data);
  // A dump writes the text file, so the size of an older one says nothing about this run.
  if (run.args.mode == RunMode::dump || text_path.empty()) return length;
  // Comes before the size is asked for: a pipe is no regular file and would pass as one without a
  // size.
  refuse_piped_text_file(run.args, run.data, run.platform, run.platform, text_path);
  const auto size = run.platform.file_size(text_path);
  if (!size) return length;  // missing, or no regular file: the runtime says so
  const auto bytes = static_cast<std::int64_t>(*size);
  // With records of 80 bytes, a file of 8000 passes as 100 records and one of 8050 is refused as
  // 100 records and 50 bytes more. An empty file passes, as 0 leaves no remainder.
  if (bytes % length == 0) return length;
  const std::string mode(run_mode_word(run.args.mode));
  report_stop(
      run,
      mode + " not run: " + text_path + " holds " + std::to_string(bytes) +
          " bytes, which is no whole number of records of " + std::to_string(length) + " bytes (" +
          std::to_string(bytes / length) + " records and " + std::to_string(bytes % length) +
          " bytes more); --format=fixed reads records of the record layout's length "
          "one after another, without line ends. Check the file and the record "
          "layout copylib; " +
          "nothing was run, and " + indexed_file_name(run.args, run.data) + " was not touched",
      text_file_refused_status);
}

}  // namespace kestril
