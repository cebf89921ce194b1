#include "guard/kept_files.hpp"

#include <cstring>

#include "guard/data_paths.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string kept_path(const KeptFile& file) { return file.path + std::string(kept_suffix); }

// Puts the kept files back, the last one first, and notes in `changed`
// whether there was anything to do; returns the message of the first file
// that could not be put back.
std::string put_back(Files& files, FileChanges& changes, const KeptFiles& kept, bool& changed) {
  changed = false;
  for (auto file = kept.files.rbegin(); file != kept.files.rend(); ++file) {
    int error = 0;
    if (file->existed) {
      error = changes.rename_file(kept_path(*file), file->path);
      changed = true;
    } else if (files.file_exists(file->path)) {
      error = changes.remove_file(file->path);
      changed = true;
    }
    if (error != 0) {
      return "cannot put back " + file->path + " (" + std::strerror(error) +
             (file->existed ? "): it is kept as " + kept_path(*file) : ")");
    }
  }
  return "";
}

std::string partial_path(const KeptFile& file) { return file.path + std::string(partial_suffix); }

// The message of a run that finds kept copies left: each, and what to do
// with it.
std::string left_over_message(const std::vector<const KeptFile*>& left) {
  if (left.size() == 1) {
    const KeptFile& file = *left.front();
    return kept_path(file) + " is " + file.path +
           " as it was before a run that did not end: move it back over " + file.path +
           " or remove it, then run again";
  }
  std::string copies;
  std::string moves;
  for (const KeptFile* file : left) {
    copies += (copies.empty() ? "" : ", ") + kept_path(*file);
    moves += (moves.empty() ? "" : ", ") + kept_path(*file) + " over " + file->path;
  }
  return copies + " are the indexed file as it was before a run that did not end: move back " +
         moves + ", or remove all " + std::to_string(left.size()) + ", then run again";
}

// Undoes what was kept of the first `done` files, before anything ran.
void undo_keeping(FileChanges& changes, const KeptFiles& kept, std::size_t done) {
  for (std::size_t undo = 0; undo < done; ++undo) {
    const KeptFile& earlier = kept.files[undo];
    if (!earlier.existed) continue;
    if (earlier.moved) {
      changes.rename_file(kept_path(earlier), earlier.path);
    } else {
      changes.remove_file(kept_path(earlier));
    }
  }
}

// A whole copy of `file` as its kept file: made under the partial name,
// on disk, then renamed.
int copy_whole(FileChanges& changes, const KeptFile& file) {
  if (const int error = changes.copy_file(file.path, partial_path(file)); error != 0) {
    return error;
  }
  if (const int error = changes.rename_file(partial_path(file), kept_path(file)); error != 0) {
    changes.remove_file(partial_path(file));
    return error;
  }
  return 0;
}

}  // namespace

std::vector<std::string> indexed_file_paths(const RunArguments& args, const DataFiles& data,
                                            Files& files, int alternate_keys) {
  const std::string name = indexed_file_name(args, data);
  std::vector<std::string> paths = {name};
  for (int key = 1;; ++key) {
    const std::string path = name + "." + std::to_string(key);
    if (key > alternate_keys && !files.file_exists(path) &&
        !files.file_exists(path + std::string(kept_suffix))) {
      break;
    }
    paths.push_back(path);
  }
  return paths;
}

KeptFiles keep_indexed_file(const RunArguments& args, const DataFiles& data, Platform& platform,
                            int alternate_keys) {
  KeptFiles kept;
  if (indexed_file_name(args, data).empty()) return kept;
  kept.mode = std::string(run_mode_word(args.mode));
  // A name that is a symbolic link is kept and put back as the file the
  // runtime opens through it, beside that file; the link stays as it is.
  for (const std::string& name : indexed_file_paths(args, data, platform, alternate_keys)) {
    const std::string path = platform.file_behind_links(name);
    kept.files.push_back({path, platform.file_exists(path)});
  }
  // The lock is held: no live run is making or holding any of these.
  std::vector<const KeptFile*> left;
  for (const KeptFile& file : kept.files) {
    if (platform.file_exists(partial_path(file)) && platform.remove_file(partial_path(file)) == 0) {
      report(platform, "removed " + partial_path(file) +
                           ", a copy left unfinished by a run that did not end (" + file.path +
                           " was not changed)");
    }
    if (platform.file_exists(kept_path(file))) left.push_back(&file);
  }
  if (!left.empty()) report_stop(platform, left_over_message(left), kept_files_status);
  const bool load = args.mode == RunMode::load;
  for (std::size_t done = 0; done < kept.files.size(); ++done) {
    KeptFile& file = kept.files[done];
    if (!file.existed) continue;
    file.moved = load && platform.is_indexed_file(file.path);
    const int error =
        file.moved ? platform.rename_file(file.path, kept_path(file)) : copy_whole(platform, file);
    if (error == 0) continue;
    // Nothing has run: undo what was kept so far.
    undo_keeping(platform, kept, done);
    report_stop(platform,
                "cannot keep a copy of " + file.path + " as " + kept_path(file) + " (" +
                    std::strerror(error) + "); nothing was run",
                kept_files_status);
  }
  // The kept names are on disk before the command may change a file.
  for (const KeptFile& file : kept.files) {
    if (!file.existed) continue;
    if (const int error = platform.sync_directory_of(kept_path(file)); error != 0) {
      undo_keeping(platform, kept, kept.files.size());
      report_stop(platform,
                  "cannot write the name of " + kept_path(file) + " to disk (" +
                      std::strerror(error) + "); nothing was run",
                  kept_files_status);
    }
  }
  return kept;
}

void settle_indexed_file(Platform& platform, const KeptFiles& kept, const CommandEnd& end,
                         std::string_view failed_check) {
  if (kept.files.empty()) return;
  const KeptFile& primary = kept.files.front();
  if (end.disk_full) {
    report(platform,
           "the disk holding " + primary.path +
               " is full: the runtime said \"No space left on device\", and its messages"
               " about keys or records follow from that; make room there, then run again");
  }
  if (end.exit_status == 0 && end.interrupted_by == 0 && failed_check.empty() &&
      !end.disk_full) {
    // A LOAD that left no file under this name wrote one elsewhere (the
    // runtime maps some names): what was moved aside goes back unchanged.
    if (primary.moved && !platform.file_exists(primary.path)) {
      bool changed = false;
      const std::string failure = put_back(platform, platform, kept, changed);
      if (!failure.empty()) report_stop(platform, failure, kept_files_status);
      return;
    }
    for (const KeptFile& file : kept.files) {
      if (!file.existed) continue;
      if (const int error = platform.remove_file(kept_path(file)); error != 0) {
        report(platform, "cannot remove the kept copy " + kept_path(file) + " (" +
                             std::strerror(error) + ")");
      }
    }
    return;
  }
  bool changed = false;
  const std::string failure = put_back(platform, platform, kept, changed);
  if (!failure.empty()) report_stop(platform, failure, kept_files_status);
  if (!changed) return;
  const std::string how =
      end.interrupted_by != 0 ? "interrupted by signal " + std::to_string(end.interrupted_by)
      : !failed_check.empty() ? std::string(failed_check)
      : end.exit_status != 0  ? "failed with status " + std::to_string(end.exit_status)
                              : "ended with status 0 on a full disk";
  const std::string what = primary.existed
                               ? primary.path + " put back as it was before the run"
                               : primary.path + " removed, as it did not exist before the run";
  if (end.exit_status == 0 && end.interrupted_by == 0 && failed_check.empty()) {
    report_stop(platform, kept.mode + " " + how + "; " + what, disk_full_status);
  }
  report(platform, kept.mode + " " + how + "; " + what);
}

}  // namespace kestril
