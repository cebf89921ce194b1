// The platform of the running process: the real environment, standard output
// and error, the file system and /bin/sh.
#pragma once

#include "run/platform.hpp"

namespace kestril {

class SystemPlatform final : public Platform {
 public:
  std::optional<std::string> get_environment(const std::string& name) override;
  void set_environment(const std::string& name, const std::string& value) override;
  void unset_environment(const std::string& name) override;
  void write_output(std::string_view bytes) override;
  void write_error(std::string_view bytes) override;
  void flush_output() override;
  std::unique_ptr<InputFile> open_input(const std::string& path, int& error) override;
  std::unique_ptr<OutputFile> open_output(const std::string& path, int& error) override;
  bool is_same_file(const std::string& first, const std::string& second) override;
  bool is_on_path(const std::string& name) override;
  int run_command(const std::string& command) override;
};

}  // namespace kestril
