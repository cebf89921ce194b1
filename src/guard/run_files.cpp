#include "guard/run_files.hpp"

#include <string>
#include <vector>

#include "guard/database_home.hpp"
#include "guard/file_mapping.hpp"
#include "guard/kept_files.hpp"
#include "guard/text_over_indexed.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

struct RunFile {
  std::string what;  // as the message names it
  std::string path;
};

std::string field_text(const Field80& field) {
  return std::string(without_trailing_spaces(field.view()));
}

std::string kind_name(FileKind kind) {
  switch (kind) {
    case FileKind::directory:
      return "a directory";
    case FileKind::fifo:
      return "a FIFO";
    case FileKind::socket:
      return "a socket";
    case FileKind::character_device:
      return "a character device";
    case FileKind::block_device:
      return "a block device";
    default:
      return "not a regular file";
  }
}

// The name the runtime opens for `given`; the given name where the mapping
// cannot be told, after `refusal` is set.
std::string mapped_or_given(Platform& platform, const std::string& given, std::string& refusal) {
  if (given.empty()) return given;
  MappedName mapped = runtime_file_name(platform, given);
  refusal = mapped.refusal;
  return mapped.refusal.empty() ? mapped.path : given;
}

// The files of the run that no output may be: they stand in every part of
// the run (the arguments, the data files, the key table's count, the
// copylibs found), so this reads the run.
std::vector<RunFile> files_of_the_run(const Run& run) {
  std::vector<RunFile> files;
  const std::string text_given = field_text(run.args.arg_seq_path);
  const std::string indexed_given = field_text(run.args.arg_isam_path);
  files.push_back({"the text file", text_given});
  files.push_back({"the text file", run.data.text_file_path});
  files.push_back({"the indexed file", indexed_given});
  if (!indexed_given.empty()) {
    for (const std::string& path :
         indexed_file_paths(run.args, run.data, run.platform, run.tables.alternate_keys)) {
      files.push_back({"the indexed file", path});
    }
  }
  files.push_back({"the record layout copylib", field_text(run.copylib.record_layout_path)});
  for (const std::string& path : run.copylib.copylib_paths_found)
    files.push_back({"a copylib of this run", path});
  return files;
}

// Ends the run when `output` is one of `run_files`, naming it as `shown`.
void refuse_output_over(Files& files, Console& console, const std::vector<RunFile>& run_files,
                        const std::string& output, const std::string& shown) {
  for (const RunFile& file : run_files) {
    if (!names_one_file(files, output, file.path)) continue;
    error_stop(console, {"Error: output file is " + file.what + "! " + shown});
  }
}

void refuse_output_into_a_stream(Files& files, Console& console, const std::string& output) {
  const FileKind kind = files.file_kind(output, true);
  if (kind != FileKind::fifo && kind != FileKind::socket) return;
  error_stop(console,
             {"Error: output file is " + kind_name(kind) + ", not a regular file! " + output});
}

}  // namespace

void check_run_files(Run& run) {
  const bool runs_command = is_blank(run.args.arg_output_name.view());
  std::string text_refusal;
  std::string indexed_refusal;
  run.data.text_file_path =
      mapped_or_given(run.platform, field_text(run.args.arg_seq_path), text_refusal);
  const std::string indexed_given = field_text(run.args.arg_isam_path);
  run.data.indexed_file_path = mapped_or_given(run.platform, indexed_given, indexed_refusal);
  if (indexed_refusal.empty())
    indexed_refusal = database_home_refusal(run.platform, run.data.indexed_file_path);

  if (runs_command && !indexed_refusal.empty()) {
    error_stop(run, {"Error: cannot tell which file the runtime opens as the indexed file! " +
                         indexed_given,
                     "(" + indexed_refusal + ")"});
  }

  // The generated source, and what the compiler writes beside it; a FIFO
  // or a socket would take the source away, or hold the run or the compiler.
  const std::string source = field_text(run.output.cobol_file_name);
  const std::vector<RunFile> run_files = files_of_the_run(run);
  refuse_output_over(run.platform, run.platform, run_files, source,
                     std::string(run.output.cobol_file_name.view()));
  refuse_output_into_a_stream(run.platform, run.platform, source);
  if (runs_command) {
    for (const std::string_view written :
         {std::string_view(source), generated_listing, generated_program}) {
      const std::string name(written);
      refuse_output_into_a_stream(run.platform, run.platform, name);
      if (run.platform.file_kind(name, false) == FileKind::symbolic_link) {
        error_stop(run, {"Error: " + name +
                         " is a symbolic link, which the compiler would write through! Remove "
                         "it, then run again"});
      }
      if (written != source) refuse_output_over(run.platform, run.platform, run_files, name, name);
    }
  }
  if (!runs_command || indexed_given.empty()) return;

  // Each file of the indexed file, behind its links, is a regular file or
  // none: nothing else is opened, kept or put back.
  for (const std::string& name :
       indexed_file_paths(run.args, run.data, run.platform, run.tables.alternate_keys)) {
    const FileKind kind = run.platform.file_kind(name, true);
    if (kind == FileKind::none || kind == FileKind::regular) continue;
    error_stop(run,
               {"Error: indexed file is " + kind_name(kind) + ", not a regular file! " + name});
  }
  refuse_text_file_over_the_indexed_file(run.args, run.data, run.platform,
                                         run.tables.alternate_keys);
  if (run.data.indexed_file_path != indexed_given) {
    report(run, "the runtime opens the indexed file " + indexed_given + " as " +
                    run.data.indexed_file_path + "; that file is the one used");
  }
}

}  // namespace kestril
