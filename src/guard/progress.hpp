// The progress line shown on standard error, when it is a terminal, while
// the generated program copies records: how far a LOAD or APPEND has read
// its text file, how many records a DUMP has written.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "run/platform.hpp"
#include "run/run.hpp"

namespace kestril {

// "kestril: read 1.2 MB of 4.8 MB (25%), 0.9 MB/s": `position` bytes of a
// text file of `size` bytes read in `seconds`.
std::string reading_progress(std::uint64_t position, std::uint64_t size, double seconds);

// "kestril: 12000 of 100000 records written (12%), 4000 records/s", or
// without the total where the indexed file's count is not known.
std::string writing_progress(std::uint64_t records, std::optional<std::uint64_t> total,
                             double seconds);

// The progress line of one compile-and-run command. It is shown only while
// the copy is under way: not before the program opens its text file, and no
// more once the copy is through or the program waits at its prompt. It is
// written from column 1 with the cursor left in column 1, so that whatever
// the program shows next covers it, and cleared before the run goes on.
// Its rates and its timing keep the platform's clock.
class ProgressLine {
 public:
  // For the run's mode and files; shows nothing unless standard error is a
  // terminal.
  ProgressLine(const RunArguments& args, const DataFiles& data, Platform& platform);
  // The same for a command that reads or writes the file `text_path` in
  // place of the run's text file.
  ProgressLine(const RunArguments& args, const DataFiles& data, Platform& platform,
               std::string text_path);

  // True while the line may still be shown.
  bool shows() const { return active_; }

  // A look at the running command (the watcher's call). For a DUMP,
  // `written` is the records seen in the text file so far and `held` the
  // indexed file's count, where known.
  void update(int process_group, std::optional<std::int64_t> written,
              std::optional<std::int64_t> held);

  // Clears the line if it is shown; nothing more is shown after.
  void finish();

 private:
  void show(const std::string& text);
  // Clears the line if it is shown; it may be shown again.
  void hide();

  // What the line works on once made: standard error, the command's looks
  // and the clock.
  Console& console_;
  CommandLooks& looks_;
  Clock& clock_;
  bool active_ = false;
  bool dump_ = false;
  bool shown_ = false;
  bool hidden_near_end_ = false;  // taken away once, as the end seemed near
  std::string text_path_;
  std::optional<std::uint64_t> text_size_;
  std::string last_text_;
  // When the copy was first seen under way, and how far it was then: the
  // rate shown counts from there, not from the start of the compile.
  std::optional<Clock::time_point> first_seen_;
  std::uint64_t first_done_ = 0;
  // The looks of about the last second, the oldest first: the rate at which
  // the copy goes now, which tells how near its end is.
  struct Look {
    Clock::time_point at;
    std::uint64_t done;
  };
  std::deque<Look> recent_;
};

}  // namespace kestril
