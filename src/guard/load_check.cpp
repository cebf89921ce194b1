#include "guard/load_check.hpp"

#include <cstring>

#include "guard/data_paths.hpp"
#include "guard/indexed_file_checks.hpp"
#include "guard/text_record_count.hpp"
#include "guard/true_count.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string count_of(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr std::string_view causes =
    "; the disk may be full (see the database library's messages above), or another program "
    "wrote the file while the run did";

}  // namespace

LoadCheck begin_load_check(const RunArguments& args, const DataFiles& data, Platform& platform,
                           const std::optional<CompiledLayout>& layout,
                           const LoadExpected& expected) {
  const std::vector<std::string>& paths = expected.paths;
  std::optional<std::int64_t> held_before = expected.held_before;
  LoadCheck check;
  if (paths.empty()) return check;
  check.mode = std::string(run_mode_word(args.mode));
  check.text_path = text_file_name(args, data);
  check.indexed_path = indexed_file_name(args, data);
  // Without the compiler's layout (a source that does not compile) the files
  // kept are synced, and nothing more is known to check.
  check.paths = paths;
  if (!layout) return check;
  check.keys = layout->keys;
  // The files of the keys the program writes; the kept list may name more.
  check.paths.clear();
  for (std::size_t key = 0; key < check.keys.size(); ++key) {
    check.paths.push_back(key < paths.size() ? paths[key]
                                             : paths.front() + "." + std::to_string(key));
  }
  if (args.mode == RunMode::append) {
    if (!held_before) held_before = platform.count_indexed_records(check.paths.front());
    // A file that cannot be counted is for the runtime to refuse.
    if (!held_before) return check;
    check.held_before = *held_before;
  }
  check.active = true;
  if (expected.to_write) {
    check.to_write = expected.to_write;
    return check;
  }
  // The text file is counted beside the command, which reads it too.
  check.counting_cancelled = std::make_shared<std::atomic<bool>>(false);
  check.counting = std::async(
      std::launch::async, [&platform, path = check.text_path, length = layout->text_record_max,
                           cancelled = check.counting_cancelled] {
        return count_records_to_write(platform, platform, path, length, cancelled.get());
      });
  return check;
}

bool finish_load_check(Platform& platform, LoadCheck& check, const CommandEnd& end) {
  const bool succeeded = end.exit_status == 0 && end.interrupted_by == 0;
  if (check.counting.valid()) {
    if (!succeeded) check.counting_cancelled->store(true);
    check.to_write = check.counting.get();
  }
  if (check.paths.empty() || !succeeded) return true;
  const std::string& primary = check.paths.front();
  auto failed = [&](const std::string& why) {
    report(platform, check.mode + " check failed: " + why);
    return false;
  };
  // The runtime creates the file it opens, records or none: a command that
  // ended well and left no file under this name put its records elsewhere,
  // and what was kept goes back. (Without the compiler's layout nothing is
  // known of what the command was to write.)
  if (!platform.file_exists(primary)) {
    if (!check.active) return true;
    return failed(primary +
                  " is not there after the run, although the command ended with 0: "
                  "its records are not where the run was to put them");
  }

  // On disk before the kept copy goes: the files, then their directories.
  std::vector<std::string> synced;
  for (const std::string& file : check.paths) {
    if (!platform.file_exists(file)) continue;
    for (const std::string& target : {file, directory_of(file)}) {
      bool done = false;
      for (const std::string& earlier : synced) done = done || earlier == target;
      if (done) continue;
      synced.push_back(target);
      if (const int error = platform.sync_to_disk(target); error != 0) {
        return failed("cannot write " + target + " to disk (" + std::strerror(error) + ")" +
                      std::string(causes));
      }
    }
  }
  if (!check.active) return true;

  const std::vector<std::optional<IndexedFileSurvey>> surveys =
      survey_files(platform, platform, check.paths);
  std::optional<std::int64_t> held;
  if (surveys.front()) held = surveys.front()->entries;
  if (!held)
    return failed(primary + " cannot be read as an indexed file after the run" +
                  std::string(causes));
  if (check.to_write && *held != check.held_before + *check.to_write) {
    return failed(
        primary + " holds " + count_of(*held, "record", "records") +
        " after the run, but should hold " + std::to_string(check.held_before + *check.to_write) +
        " (" + std::to_string(check.held_before) + " before it and " +
        std::to_string(*check.to_write) + " from " + check.text_path + ")" + std::string(causes));
  }
  if (!check.to_write && *held < check.held_before) {
    return failed(primary + " holds " + count_of(*held, "record", "records") +
                  " after the run, fewer than the " + std::to_string(check.held_before) +
                  " before it" + std::string(causes));
  }
  for (std::size_t key = 1; key < check.paths.size(); ++key) {
    const std::string& file = check.paths[key];
    std::optional<std::int64_t> entries;
    if (surveys[key]) entries = surveys[key]->entries;
    if (!entries) {
      return failed("the alternate index " + file + " cannot be read after the run" +
                    std::string(causes));
    }
    const bool holds = check.keys[key].suppressed ? *entries <= *held : *entries == *held;
    if (!holds) {
      return failed("the alternate index " + file + " holds " +
                    count_of(*entries, "entry", "entries") + " for " +
                    count_of(*held, "record", "records") + " after the run" + std::string(causes));
    }
  }
  check.added = *held - check.held_before;
  report_true_count(platform, check.added, "loaded to", check.indexed_path);
  return true;
}

}  // namespace kestril
