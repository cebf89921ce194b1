// The bytes of an input file one at a time, read in large blocks: memory
// stays flat whatever the file's length.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "run/platform.hpp"

namespace kestril {

class ByteStream {
 public:
  static constexpr int end_of_file = -1;
  static constexpr int read_failure = -2;

  explicit ByteStream(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}
  ~ByteStream() {
    if (file_) file_->close();
  }
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  // The next byte (0-255), end_of_file or read_failure.
  int get() {
    if (next_ == end_ && !fill()) return failed_ ? read_failure : end_of_file;
    return static_cast<unsigned char>(buffer_[next_++]);
  }
  // The next byte without taking it.
  int peek() {
    if (next_ == end_ && !fill()) return failed_ ? read_failure : end_of_file;
    return static_cast<unsigned char>(buffer_[next_]);
  }
  // Reads exactly `count` bytes into `bytes`; false at the end of the file
  // or on a failure (failed() tells which), with the bytes read so far kept.
  bool read(std::size_t count, std::string& bytes) {
    bytes.clear();
    while (bytes.size() < count) {
      if (next_ == end_ && !fill()) return false;
      const std::size_t take = std::min(count - bytes.size(), end_ - next_);
      bytes.append(buffer_.data() + next_, take);
      next_ += take;
    }
    return true;
  }
  // Reads the bytes up to the next line feed into `line`, without it; false
  // at the end of the file (with `line` empty) or on a failure.
  bool read_line(std::string& line) {
    line.clear();
    for (;;) {
      if (next_ == end_ && !fill()) return !failed_ && !line.empty();
      const char* from = buffer_.data() + next_;
      const void* feed = std::memchr(from, '\n', end_ - next_);
      if (feed != nullptr) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - from);
        line.append(from, length);
        next_ += length + 1;
        return true;
      }
      line.append(from, end_ - next_);
      next_ = end_;
    }
  }
  bool failed() const { return failed_; }

 private:
  bool fill() {
    if (!file_ || failed_) return false;
    const long count = file_->read(buffer_);
    if (count < 0) failed_ = true;
    if (count <= 0) return false;
    next_ = 0;
    end_ = static_cast<std::size_t>(count);
    return true;
  }

  std::unique_ptr<InputFile> file_;
  std::vector<char> buffer_ = std::vector<char>(256 * 1024);
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;
};

}  // namespace kestril
