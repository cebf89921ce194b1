// The file a DUMP writes its text to until the DUMP is whole: a file of its
// own beside the text file, put in the text file's place only once every
// record is written and checked, so that a DUMP that fails, is interrupted
// or is killed leaves the text file of that name as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "run/platform.hpp"

namespace kestril {

// Appended to the name of a DUMP's text file (behind its links) to name the
// file it is written to until it is whole.
inline constexpr std::string_view text_draft_suffix = ".kestril-partial";

class TextFileDraft {
 public:
  // The draft of `text_path`, the text file as the runtime opens it. A link
  // is written through, as opening it for output would: the draft is taken
  // beside the file behind it. A text file that is a FIFO, a device or a
  // socket (no file a rename can replace), a name of the system's own under
  // /dev or /proc, or the file this run's standard output or standard error
  // goes to, is written as it is. A draft
  // already there (an earlier DUMP that did not end) stops the run.
  TextFileDraft(Platform& platform, const std::string& text_path);
  // Removes the draft, unless it was put in place.
  ~TextFileDraft();
  TextFileDraft(const TextFileDraft&) = delete;
  TextFileDraft& operator=(const TextFileDraft&) = delete;

  // True when the text is written to a draft, false when to the text file.
  bool drafted() const { return draft_; }
  // The file to write: the draft, or the text file itself.
  const std::string& path() const { return path_; }

  // The whole text put on disk and in place of the text file, which keeps
  // the permissions of the file it replaces. Ends the run with
  // `failure_status` (the file of that name left as it was, `text_path` in
  // the message) where that cannot be done. True when the draft was put in
  // place; false when there was none, or the program never began it.
  bool commit(const std::string& text_path, int failure_status);
  // The draft removed, and, where the program had begun it, one line on
  // standard error saying that the DUMP ended with `exit_status` and
  // `text_path` was left as it was.
  void abandon(const std::string& text_path, int exit_status);
  // As the run ended, with `exit_status` after its guards: put in place
  // (commit) when it is 0, abandoned otherwise. True when it was put in
  // place.
  bool finish(const std::string& text_path, int exit_status, int failure_status);

 private:
  Platform& platform_;
  std::string target_;
  std::string path_;
  bool draft_ = false;
};

// The characters of the text file's name that the generated program takes.
inline constexpr std::size_t draft_name_width = 80;

// The name under which the generated program is given a draft at
// `draft_path` to open: the name itself where the runtime opens it as it
// stands, else its absolute name, so that the runtime's mapping of names
// (COB_FILE_PATH, DD_name variables) leaves it where this run follows and
// renames it; within the characters the program takes. Ends the run (exit
// status 8) where no such name can be given.
std::string draft_name_for_runtime(Platform& platform, const std::string& draft_path);

}  // namespace kestril
