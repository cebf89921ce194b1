// Running the built kestril binary as a user would: in a directory of its
// own, with real files, through the real shell.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kestril::testing {

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestril-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes `content` byte for byte into the file `name` of this directory.
  void write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) const { return read_file(path_ / name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

struct Outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Single-quotes `word` for the shell.
inline std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs `command` through /bin/sh in `directory`, with `input` on standard
// input; `environment` entries are set (an empty value unsets the variable).
// OS, COBCPY and COB_COPY_DIR are unset unless `environment` names them.
inline Outcome run_shell(const std::filesystem::path& directory, const std::string& command,
                         const std::string& input = "",
                         std::map<std::string, std::string> environment = {}) {
  for (const char* name : {"OS", "COBCPY", "COB_COPY_DIR"}) environment.try_emplace(name, "");
  const TempDir scratch_dir;
  const std::filesystem::path& scratch = scratch_dir.path();
  { std::ofstream(scratch / "stdin", std::ios::binary) << input; }
  std::string script = "cd " + shell_quote(directory.string()) + " && ";
  for (const auto& [name, value] : environment) {
    script +=
        value.empty() ? "unset " + name + "; " : "export " + name + "=" + shell_quote(value) + "; ";
  }
  script += "( " + command + " ) <" + shell_quote((scratch / "stdin").string()) + " >" +
            shell_quote((scratch / "stdout").string()) + " 2>" +
            shell_quote((scratch / "stderr").string());
  const int status = std::system(script.c_str());
  Outcome outcome;
  outcome.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = TempDir::read_file(scratch / "stdout");
  outcome.err = TempDir::read_file(scratch / "stderr");
  return outcome;
}

// Runs the built kestril with `arguments` in `directory`.
inline Outcome run_kestril_binary(const std::filesystem::path& directory,
                                  const std::vector<std::string>& arguments,
                                  const std::string& input = "",
                                  const std::map<std::string, std::string>& environment = {}) {
  std::string command = shell_quote(KESTRIL_BINARY);
  for (const std::string& argument : arguments) command += " " + shell_quote(argument);
  return run_shell(directory, command, input, environment);
}

// The four banner lines every run begins with.
inline std::string banner() {
  return " \nKESTRIL Release 1.0 \n"
         "         Copies records between text files and indexed files.    \n \n";
}

// The three lines a run that went to its end finishes with.
inline std::string end_of_job() { return " \nKESTRIL - End of job\n \n"; }

// Message lines as an error stop shows them: framed by lines holding a space.
inline std::string framed(const std::vector<std::string>& lines) {
  std::string shown = " \n";
  for (const std::string& line : lines) shown += line + "\n";
  return shown + " \n";
}

// `text` filled out with spaces to `width` characters, as a field shows it.
inline std::string padded(std::string text, std::size_t width = 80) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// The lines of `text`, each without its line feed.
inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace kestril::testing
