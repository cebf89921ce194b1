#include "guard/progress.hpp"

#include <algorithm>
#include <cstdio>

#include "guard/data_paths.hpp"

namespace kestril {
namespace {

// A byte count in the unit that keeps it short: "512 B", "3.4 KB", "1.2 MB".
std::string bytes_shown(double bytes) {
  const char* units[] = {"B", "KB", "MB", "GB", "TB"};
  int unit = 0;
  while (bytes >= 1000 && unit < 4) {
    bytes /= 1000;
    ++unit;
  }
  char shown[32];
  std::snprintf(shown, sizeof shown, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return shown;
}

int percent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return 100;
  return static_cast<int>(std::min<std::uint64_t>(100, part * 100 / whole));
}

double per_second(double amount, double seconds) { return seconds > 0 ? amount / seconds : 0; }

constexpr std::string_view clear_to_end_of_line = "\x1b[K";

// How long before the expected end of the copy the line is taken away, at
// the rate the copy goes now; it comes back only once the end is twice as
// far again (a LOAD whose alternate key has many duplicates slows down as it
// goes, so that its end was nearer by the earlier rate than it is).
constexpr double end_margin_seconds = 0.5;
// How far back the rate the copy goes now is measured.
constexpr auto recent_window = std::chrono::seconds(1);

}  // namespace

std::string reading_progress(std::uint64_t position, std::uint64_t size, double seconds) {
  position = std::min(position, size);
  return "kestril: read " + bytes_shown(static_cast<double>(position)) + " of " +
         bytes_shown(static_cast<double>(size)) + " (" + std::to_string(percent(position, size)) +
         "%), " + bytes_shown(per_second(static_cast<double>(position), seconds)) + "/s";
}

std::string writing_progress(std::uint64_t records, std::optional<std::uint64_t> total,
                             double seconds) {
  std::string text = "kestril: " + std::to_string(records);
  if (total) {
    text += " of " + std::to_string(*total) + " records written (" +
            std::to_string(percent(records, *total)) + "%)";
  } else {
    text += " records written";
  }
  const auto rate = static_cast<std::uint64_t>(per_second(static_cast<double>(records), seconds));
  return text + ", " + std::to_string(rate) + " records/s";
}

ProgressLine::ProgressLine(const RunArguments& args, const DataFiles& data, Platform& platform)
    : ProgressLine(args, data, platform, std::string()) {}

ProgressLine::ProgressLine(const RunArguments& args, const DataFiles& data, Platform& platform,
                           std::string text_path)
    : console_(platform),
      looks_(platform),
      clock_(platform),
      active_(platform.error_is_terminal()),
      dump_(args.mode == RunMode::dump),
      // The text file as the runtime opens it, its name mapped, unless the
      // caller names the file to follow.
      text_path_(!text_path.empty() ? std::move(text_path) : text_file_name(args, data)) {
  if (active_ && !dump_) text_size_ = platform.file_size(text_path_);
  if (text_path_.empty() || (!dump_ && !text_size_)) active_ = false;
}

void ProgressLine::update(int process_group, std::optional<std::int64_t> written,
                          std::optional<std::int64_t> held) {
  if (!active_) return;
  // At the prompt the program's closing lines are out: the line must not
  // come back over them.
  if (looks_.waiting_for_console(process_group)) return finish();
  std::optional<std::uint64_t> done;  // bytes read, or records written
  std::optional<std::uint64_t> whole;
  if (dump_) {
    if (written && *written > 0) done = static_cast<std::uint64_t>(*written);
    if (held) whole = static_cast<std::uint64_t>(*held);
  } else {
    done = looks_.read_position(process_group, text_path_);
    whole = text_size_;
    // The text file is closed only at the end of the copy.
    if (!done && first_seen_) return finish();
  }
  if (!done) return;
  const auto now = clock_.now();
  if (!first_seen_) {
    first_seen_ = now;
    first_done_ = *done;
  }
  recent_.push_back({now, *done});
  while (recent_.size() > 2 && now - recent_[1].at >= recent_window) recent_.pop_front();
  const double seconds = std::chrono::duration<double>(now - *first_seen_).count();
  const double recent_seconds = std::chrono::duration<double>(now - recent_.front().at).count();
  if (seconds <= 0 || recent_seconds <= 0) return;  // the first look gives no rate yet
  if (whole) {
    if (*done >= *whole) return finish();
    // The end is near when what is left takes less than a few looks at the
    // rate of now: the line goes, so that the program's closing lines come
    // on a clean line.
    const double recent_rate = per_second(
        static_cast<double>(*done - std::min(*done, recent_.front().done)), recent_seconds);
    const double left = static_cast<double>(*whole - *done);
    if (left < recent_rate * end_margin_seconds) return hide();
    if (!shown_ && hidden_near_end_ && left < recent_rate * 2 * end_margin_seconds) return;
  }
  show(dump_ ? writing_progress(*done, whole, seconds) : reading_progress(*done, *whole, seconds));
}

void ProgressLine::show(const std::string& text) {
  if (text == last_text_) return;
  last_text_ = text;
  shown_ = true;
  console_.write_error("\r" + text + std::string(clear_to_end_of_line) + "\r");
}

void ProgressLine::hide() {
  if (shown_) console_.write_error("\r" + std::string(clear_to_end_of_line));
  shown_ = false;
  last_text_.clear();
  hidden_near_end_ = true;
}

void ProgressLine::finish() {
  if (shown_) console_.write_error("\r" + std::string(clear_to_end_of_line));
  shown_ = false;
  active_ = false;
}

}  // namespace kestril
