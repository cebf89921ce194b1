#include "driver.hpp"

#include <cctype>

#include "analysis/record_fields.hpp"
#include "generate/check_mode.hpp"
#include "generate/handoff.hpp"
#include "generate/program.hpp"
#include "generate/reading_steps.hpp"
#include "guard/compiled_layout.hpp"
#include "guard/data_paths.hpp"
#include "guard/run_files.hpp"
#include "guard/run_lock.hpp"
#include "run/format.hpp"
#include "run/hints.hpp"
#include "run/stop.hpp"
#include "run/usage.hpp"

namespace kestril {
namespace {

constexpr std::size_t argument_width = Field80::width;

// Take argument: the next command-line argument moved into `destination`;
// returns the argument as given, for the length check of the indirection.
std::string_view take_argument(Run& run, std::span<char> destination) {
  if (run.next_argument >= run.arguments.size()) return {};
  const std::string& argument = run.arguments[run.next_argument++];
  move(argument, destination);
  return argument;
}

// The environment look-up of one path or copylib argument. A value longer
// than the field, given or looked up, would name another file once cut: the
// run refuses it.
void resolve_from_environment(Run& run, Field80& argument, std::string_view given, int position) {
  const std::string message =
      "Error: parameter " + std::to_string(position) + " is longer than 80 characters!";
  if (without_trailing_spaces(given).size() > argument_width) error_stop(run, {message});
  const auto value =
      run.platform.get_environment(std::string(without_trailing_spaces(argument.view())));
  if (!value || is_blank(*value)) return;
  if (without_trailing_spaces(*value).size() > argument_width) error_stop(run, {message});
  move(*value, argument.span());
}

// Read environment: the variable named by `name` without its trailing spaces,
// moved into `destination`, or spaces when it is not set.
void read_environment(Platform& platform, std::string_view name, std::span<char> destination) {
  const auto value = platform.get_environment(std::string(without_trailing_spaces(name)));
  move(value ? std::string_view(*value) : std::string_view{}, destination);
}

// --format=WORD: the word names the text file's format, exactly as written.
void take_format(Run& run, std::string_view word) {
  const auto format = format_named(word);
  if (!format) {
    error_stop(run, {"Error: unknown format " + std::string(format_option) + std::string(word) +
                     " (the formats are " + format_words() + ")"});
  }
  run.args.format = *format;
}

// True when `argument` is one of the options a run takes before its mode:
// --lenient or --format=WORD.
bool is_run_option(std::string_view argument) {
  return argument == lenient_option || argument.starts_with(format_option);
}

// The options before the run mode, in any order: --lenient chooses the
// lenient reading, --format=WORD the text file's format. A
// word beginning with "--", or "-" and a letter, is an option; one this run
// does not know ends it, rather than being taken as the run mode.
void take_options(Run& run) {
  std::string format_given;  // a --format option already taken
  while (run.next_argument < run.arguments.size()) {
    const std::string& argument = run.arguments[run.next_argument];
    const bool option =
        argument.starts_with("--") || (argument.size() >= 2 && argument[0] == '-' &&
                                       std::isalpha(static_cast<unsigned char>(argument[1])));
    if (!option) return;
    if (!is_run_option(argument)) {
      error_stop(run, {"Error: unknown option " + argument + " (the options are " +
                       std::string(lenient_option) + " and " + std::string(format_option) +
                       "WORD, before 'LOAD' 'DUMP' OR 'APPEND')"});
    }
    if (argument.starts_with(format_option)) {
      // Two formats: neither is taken for the other.
      if (!format_given.empty() && format_given != argument) {
        error_stop(run, {"Error: " + format_given + " and " + argument + " both given; give one"});
      }
      format_given = argument;
      take_format(run, std::string_view(argument).substr(format_option.size()));
    } else {
      run.args.reading = Reading::lenient;
    }
    ++run.next_argument;
  }
}

// Removes the temporary directory of a CHECK however the run ends.
struct TemporaryDirectory {
  explicit TemporaryDirectory(TemporaryDirectories& directories_in)
      : directories(directories_in), path(directories.make_temporary_directory()) {}
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory() { directories.remove_temporary_directory(path); }
  TemporaryDirectories& directories;
  std::string path;
};

void show_banner(Run& run) {
  display_line(run, {framing_line});
  display_line(run, {banner_line_1});
  Text<65> banner_line_2;
  move(std::string(9, space) + std::string(makers_notice), banner_line_2.span());
  display_line(run, {banner_line_2.view()});
  display_line(run, {framing_line});
}

// The run mode, parsed once, in any letter case; empty for a word that
// names none. The argument is kept in upper case for the template.
std::optional<RunMode> take_run_mode(Run& run) {
  take_argument(run, run.args.arg_run_mode.span());
  upper_case(run.args.arg_run_mode.span());
  run.args.named_mode = run_mode_named(without_trailing_spaces(run.args.arg_run_mode.view()));
  return run.args.named_mode;
}

// The arguments of a CHECK: the indexed file and the copylibs.
void take_check_arguments(Run& run) {
  const std::string_view given_isam = take_argument(run, run.args.arg_isam_path.span());
  const std::string_view given_select = take_argument(run, run.args.arg_select_copylib.span());
  const std::string_view given_fd = take_argument(run, run.args.arg_fd_copylib.span());
  const std::string_view given_record = take_argument(run, run.args.arg_record_copylib.span());
  resolve_from_environment(run, run.args.arg_isam_path, given_isam, 2);
  resolve_from_environment(run, run.args.arg_select_copylib, given_select, 3);
  resolve_from_environment(run, run.args.arg_fd_copylib, given_fd, 4);
  resolve_from_environment(run, run.args.arg_record_copylib, given_record, 5);
  if (is_blank(run.args.arg_isam_path.view())) {
    error_stop(run, {"Error: CHECK needs the indexed file: kestril CHECK INDEXED-FILE "
                     "SELECT-COPYLIB FD-COPYLIB RECORD-COPYLIB"});
  }
}

// The arguments of a LOAD, DUMP or APPEND: the two data files, the
// copylibs and the output name. `mode` is empty for a word that names no
// mode: refused once every argument has been looked up.
void take_data_arguments(Run& run, std::optional<RunMode> mode) {
  std::string_view given_seq = take_argument(run, run.args.arg_seq_path.span());
  std::string_view given_isam = take_argument(run, run.args.arg_isam_path.span());
  const std::string_view given_select = take_argument(run, run.args.arg_select_copylib.span());
  const std::string_view given_fd = take_argument(run, run.args.arg_fd_copylib.span());
  const std::string_view given_record = take_argument(run, run.args.arg_record_copylib.span());
  const std::string_view given_output = take_argument(run, run.args.arg_output_name.span());

  // DUMP reads the indexed file: argument 2 always names the file read.
  int seq_position = 2;
  int isam_position = 3;
  if (mode == RunMode::dump) {
    std::swap(run.args.arg_seq_path, run.args.arg_isam_path);
    std::swap(given_seq, given_isam);
    std::swap(seq_position, isam_position);
  }

  resolve_from_environment(run, run.args.arg_seq_path, given_seq, seq_position);
  resolve_from_environment(run, run.args.arg_isam_path, given_isam, isam_position);
  resolve_from_environment(run, run.args.arg_select_copylib, given_select, 4);
  resolve_from_environment(run, run.args.arg_fd_copylib, given_fd, 5);
  resolve_from_environment(run, run.args.arg_record_copylib, given_record, 6);
  resolve_from_environment(run, run.args.arg_output_name, given_output, 7);

  if (!mode) error_stop(run, {"Error: first parameter MUST be 'LOAD' 'DUMP' OR 'APPEND'"});
  // The field formats' program exchanges a display file that this run makes
  // or reads around it: written alone, it could not be run.
  if (uses_fields(run.args) && !is_blank(run.args.arg_output_name.view())) {
    error_stop(run, {"Error: parameter 7 (write the program, run nothing) is not taken with " +
                     std::string(format_option) + std::string(format_word(run.args.format)) +
                     ": its program reads or writes a display file that only a run of "
                     "kestril makes and converts; leave parameter 7 out"});
  }
}

void end_of_job(Run& run) {
  display_line(run, {framing_line});
  display_line(run, {"KESTRIL - End of job"});
  display_line(run, {framing_line});
}

}  // namespace

// A run, step by step: the arguments; the copylibs; the source written and
// handed off (write_and_hand_off below); the end.
void main_line(Run& run) {
  show_banner(run);
  run.return_code = 0;
  read_environment(run.platform, "OS", run.args.os_name.span());
  if (is_blank(run.args.os_name.view())) move("LINUX", run.args.os_name.span());

  take_options(run);
  const std::optional<RunMode> mode = take_run_mode(run);
  // CHECK reads the indexed file and changes nothing: its source is
  // written in a temporary directory of its own, not where the run is.
  std::optional<TemporaryDirectory> check_directory;
  if (mode == RunMode::check) {
    take_check_arguments(run);
    check_directory.emplace(run.platform);
    if (check_directory->path.empty()) {
      error_stop(run, {"Error: CHECK cannot create a temporary directory (set TMPDIR to one "
                       "that may be written)"});
    }
    move(check_directory->path + "/KESTRILX.COB", run.output.cobol_file_name.span());
  } else {
    take_data_arguments(run, mode);
  }
  run.args.mode = *mode;

  initialize_copylibs(run);
  write_and_hand_off(run);
  end_of_job(run);
}

void write_and_hand_off(Run& run) {
  // The names: the data paths exported for the generated program, the
  // source's name chosen, and every file of the run told apart, so that
  // nothing is written over another (the source over the layout it copies,
  // a data file, a copylib) or through a link, FIFO or device.
  export_data_paths(run.args, run.platform);
  const bool runs_command = is_blank(run.args.arg_output_name.view());
  if (!runs_command) run.output.cobol_file_name = run.args.arg_output_name;
  check_run_files(run);

  // The locks: the source, for one run at a time in its directory; the
  // indexed file, for one writer at a time wherever the runs start (a DUMP
  // or CHECK shares it with other readers). Waited for before the
  // interrupts are held: an interrupt while another run holds one ends this
  // run at once, nothing changed.
  lock_generated_source(run.output, run.platform, run.platform);
  if (runs_command) lock_indexed_file(run.data, run.platform, writes_indexed_file(run.args.mode));

  write_program(run);

  if (!runs_command) {
    display_line(run, {"Cobol load/dump program file created: ", run.args.arg_output_name.view()});
    return;
  }
  // The compiler's own lengths of the layout's records and keys, for the
  // checks of the indexed file before and after the command.
  const std::string command = build_command(run.args, run.output, run.platform);
  const std::optional<CompiledLayout> layout =
      compile_layout(run.platform, command.substr(0, command.find(' ')),
                     run.output.free_format_flag == flag_set,
                     std::string(without_trailing_spaces(run.output.cobol_file_name.view())));
  if (run.args.mode == RunMode::check) {
    run_check_mode(run.args, run.data, run.platform, layout, run.return_code);
  } else {
    run_command_in_guards(run, command, layout);
  }
}

void initialize_copylibs(Run& run) {
  read_environment(run.platform, "COBCPY", run.args.cobcpy_value.span());
  read_environment(run.platform, "COB_COPY_DIR", run.args.cob_copy_dir_value.span());
  const ReadingSteps& reading = reading_steps(run.args.reading);
  reading.take_search_places(run);
  reading.analyze_select(run);
  reading.analyze_fd(run);
  reading.locate_layout(run);
  if (uses_fields(run.args)) {
    reading.check_layout_for_fields(run);
    analyze_record_fields(copylib_access(run), run.data.fields);
  }
}

int run_kestril(Platform& platform, std::vector<std::string> arguments) {
  // "--help", "-h" or "--version" as the first argument asks about the tool,
  // not for a run: the text alone goes to standard output, without the
  // banner, so that scripts can read it, and the status is 0.
  // After --lenient they are still questions, not runs.
  std::vector<std::string> after_options(arguments);
  while (!after_options.empty() && is_run_option(after_options.front())) {
    after_options.erase(after_options.begin());
  }
  if (const auto information = information_requested(after_options)) {
    platform.write_output(*information);
    platform.flush_output();
    return 0;
  }
  Run run(platform, std::move(arguments));
  int exit_status = 0;
  try {
    main_line(run);
    exit_status = run.return_code;
  } catch (const RunStop& stop) {
    exit_status = stop.exit_status;
    run.return_code = exit_status;
  }
  // Stop run: files still open are closed; what was written stays written.
  if (run.copylib.copylib_file) run.copylib.copylib_file->close();
  if (run.output.cobol_file) run.output.cobol_file->close();
  platform.flush_output();
  hint_after_run(platform, run.args.named_mode);
  // The locks go, and an interrupt that ended the command ends this run by
  // its signal, once everything is said.
  run.data.indexed_file_lock.reset();
  run.output.source_lock.reset();
  platform.release_interrupts();
  // The process keeps eight bits of its status: a return code outside them
  // must not read as success.
  return exit_status >= 0 && exit_status <= 255 ? exit_status : 255;
}

}  // namespace kestril
