#include "guard/text_file_draft.hpp"

#include <cstring>
#include <string>

#include "guard/file_mapping.hpp"
#include "run/stop.hpp"

namespace kestril {

TextFileDraft::TextFileDraft(Platform& platform, const std::string& text_path)
    : platform_(platform) {
  target_ = platform.file_behind_links(text_path);
  const FileKind kind = platform.file_kind(target_, true);
  if (kind != FileKind::none && kind != FileKind::regular) {
    path_ = target_;
    return;
  }
  // A name of the system's own (/dev/stdout, /proc/self/fd/N), or the file
  // this run's own console lines go to, stays the file written: a draft
  // renamed over it would take the console's file from under this run.
  if (text_path.starts_with("/dev/") || text_path.starts_with("/proc/") ||
      (kind == FileKind::regular && (platform.is_same_file(target_, "/dev/stdout") ||
                                     platform.is_same_file(target_, "/dev/stderr")))) {
    path_ = target_;
    return;
  }
  path_ = target_ + std::string(text_draft_suffix);
  if (platform.file_exists(path_)) {
    error_stop(platform,
               {"Error: " + path_ +
                " is in the way: a text file an earlier DUMP left unfinished; remove it"});
  }
  draft_ = true;
}

TextFileDraft::~TextFileDraft() {
  if (draft_ && platform_.file_exists(path_)) platform_.remove_file(path_);
}

bool TextFileDraft::commit(const std::string& text_path, int failure_status) {
  if (!draft_) return false;
  const std::string left = "; " + text_path + " is left as it was";
  // A program that ended before it opened the text file has written
  // nothing: the text file stays as it was, as it would without a draft.
  if (!platform_.file_exists(path_)) {
    draft_ = false;
    return false;
  }
  if (const int error = platform_.sync_to_disk(path_); error != 0) {
    report_stop(platform_, "cannot write " + path_ + " to disk: " + std::strerror(error) + left,
                failure_status);
  }
  // The text file replaced keeps its permissions; a new one has those the
  // draft was created with.
  if (platform_.file_kind(target_, true) == FileKind::regular) {
    if (const int error = platform_.copy_permissions(target_, path_); error != 0) {
      report_stop(platform_,
                  "cannot give " + path_ + " the permissions of " + target_ + ": " +
                      std::strerror(error) + left,
                  failure_status);
    }
  }
  if (const int error = platform_.rename_file(path_, target_); error != 0) {
    report_stop(platform_,
                "cannot rename " + path_ + " to " + target_ + ": " + std::strerror(error) + left,
                failure_status);
  }
  draft_ = false;
  platform_.sync_directory_of(target_);
  return true;
}

void TextFileDraft::abandon(const std::string& text_path, int exit_status) {
  if (!draft_) return;
  draft_ = false;
  // A program that ended before it opened the text file has written nothing.
  if (!platform_.file_exists(path_)) return;
  platform_.remove_file(path_);
  report(platform_, "the DUMP ended with status " + std::to_string(exit_status) +
                        "; nothing is written, " + text_path + " is left as it was");
}

bool TextFileDraft::finish(const std::string& text_path, int exit_status, int failure_status) {
  if (exit_status == 0) return commit(text_path, failure_status);
  abandon(text_path, exit_status);
  return false;
}

std::string draft_name_for_runtime(Platform& platform, const std::string& draft_path) {
  // The name as it stands, where the runtime opens it as it stands: the
  // program's closing line then names it as the text file was named.
  if (draft_path.size() <= draft_name_width) {
    const MappedName mapped = runtime_file_name(platform, draft_path);
    if (mapped.refusal.empty() && mapped.path == draft_path) return draft_path;
  }
  const std::string absolute = absolute_runtime_name(platform, draft_path, "the text file's draft");
  if (absolute.size() > draft_name_width) {
    error_stop(platform, {"Error: the text file's draft " + absolute + " is longer than the " +
                          std::to_string(draft_name_width) +
                          " characters the program takes as the text file's name: give the "
                          "text file a shorter name, or run kestril in its directory"});
  }
  return absolute;
}

}  // namespace kestril
