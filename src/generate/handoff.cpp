#include "generate/handoff.hpp"

#include "run/stop.hpp"

namespace kestril {
namespace {

// Write environment. A blank path removes the variable, so that the
// generated program reports it missing instead of opening a file named "".
void write_environment(Run& run, const std::string& name, const Field80& value) {
  const std::string_view text = without_trailing_spaces(value.view());
  if (text.empty()) {
    run.platform.unset_environment(name);
  } else {
    run.platform.set_environment(name, std::string(text));
  }
}

}  // namespace

void export_data_paths(Run& run) {
  write_environment(run, "SEQ_PATH_NAME", run.arg_seq_path);
  write_environment(run, "ISAM_PATH_NAME", run.arg_isam_path);
}

std::string build_command(Run& run) {
  std::string command(run.free_format_flag == flag_set ? free_format_command
                                                       : fixed_format_command);
  // A case-sensitive system finds the compiler as cobc; a site's own COBC,
  // where there is one, still wins.
  if (is_linux(run) && !run.platform.is_on_path("COBC")) command.replace(0, 4, "cobc");
  return command;
}

void hand_off(Run& run) {
  if (is_blank(run.arg_output_name.view())) {
    const std::string command = build_command(run);
    run.platform.flush_output();
    run.return_code = run.platform.run_command(command);
  } else {
    display_line(run, {"Cobol load/dump program file created: ", run.arg_output_name.view()});
  }
}

}  // namespace kestril
