// Running the built kestril binary as a user would: in a directory of its
// own, with real files, through the real shell.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace kestril::testing {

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

}  // namespace kestril::testing
