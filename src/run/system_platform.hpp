// The platform of the running process: the real environment, standard output
// and error, the file system, Berkeley DB, signals, the terminal and /bin/sh.
#pragma once

#include <signal.h>

#include "run/platform.hpp"

namespace kestril {

// The private members serve interrupt handling alone, so the other operations share no state
// declared here. The order is hold_interrupts(), then run_command(), then release_interrupts(),
// all on one object: the mask saved by the first is needed by the second, and the last passes on
// an interrupt that ended a command.
class SystemPlatform final : public Platform {
 public:
  // The optional keeps a variable that is not set apart from one set to an empty value.
  std::optional<std::string> get_environment(const std::string& name) override;
  // The environment belongs to the whole process and is inherited by child processes, so a value
  // must be set before the command that needs it is started.
  void set_environment(const std::string& name, const std::string& value) override;
  void unset_environment(const std::string& name) override;
  void write_output(std::string_view bytes) override;
  void write_error(std::string_view bytes) override;
  void flush_output() override;
  std::unique_ptr<InputFile> open_input(const std::string& path, int& error) override;
  std::unique_ptr<OutputFile> open_output(const std::string& path, int& error) override;
  bool is_same_file(const std::string& first, const std::string& second) override;
  bool is_on_path(const std::string& name) override;
  std::unique_ptr<FileLock> lock_file(const std::string& path, bool wait, int& error) override;
  // `shared` comes before `wait`; both are bool, so swapped arguments would still compile.
  std::unique_ptr<FileLock> lock_data_file(const std::string& path, bool shared, bool wait,
                                           int& error) override;
  FileKind file_kind(const std::string& path, bool follow_links) override;
  // On POSIX systems, syncing a file does not ensure that its directory entry has reached the
  // disk. A new name given by rename_file() needs this call as well as sync_to_disk() to be sure
  // of surviving a power loss.
  int sync_directory_of(const std::string& path) override;
  bool file_exists(const std::string& path) override;
  std::string file_behind_links(const std::string& path) override;
  int rename_file(const std::string& from, const std::string& to) override;
  int copy_file(const std::string& from, const std::string& to) override;
  int remove_file(const std::string& path) override;
  // No value is not the same as a count of 0: test the optional before using the number.
  std::optional<std::int64_t> count_indexed_records(const std::string& path) override;
  bool is_indexed_file(const std::string& path) override;
  std::optional<RecordsHolding> find_indexed_records_holding(const std::string& path,
                                                             std::string_view bytes) override;
  std::optional<RecordsHolding> find_indexed_blank_records(const std::string& path,
                                                           std::size_t record_length) override;
  std::optional<RecordsHolding> find_indexed_keys_elsewhere(const std::string& path,
                                                            const KeyPlace& place) override;
  std::optional<RecordsHolding> find_index_entries_elsewhere(const std::string& primary_path,
                                                             const std::string& index_path,
                                                             std::size_t primary_key_length,
                                                             const KeyPlace& place,
                                                             std::int64_t every) override;
  std::unique_ptr<FollowedFile> follow_file(const std::string& path) override;
  bool error_is_terminal() override;
  std::optional<std::uint64_t> file_size(const std::string& path) override;
  std::optional<std::uint64_t> read_position(int process_group, const std::string& path) override;
  bool waiting_for_console(int process_group) override;
  // Child processes inherit the signal mask, which is why the earlier one is kept for the
  // commands.
  void hold_interrupts() override;
  void release_interrupts() override;
  CommandEnd run_command(const std::string& command, const CommandWatcher& watcher) override;
  std::optional<IndexedFileSurvey> survey_indexed_file(const std::string& path) override;
  std::optional<std::string> verify_indexed_file(const std::string& path) override;
  int sync_to_disk(const std::string& path) override;
  int copy_permissions(const std::string& from, const std::string& to) override;
  bool is_regular_file(const std::string& path) override;
  std::string make_temporary_directory() override;
  // This class keeps no record of the directories it made, so the caller must hand back the path
  // from make_temporary_directory().
  void remove_temporary_directory(const std::string& path) override;
  int run_quietly(const std::string& command) override;
  time_point now() override;
  void sleep_for(duration how_long) override;

 private:
  bool interrupts_held_ = false;
  // The interrupt that ended the last command, passed on to this run when
  // the interrupts are released; from the terminal, to its process group.
  int interrupt_to_pass_on_ = 0;
  // Matters only while interrupt_to_pass_on_ is not 0, which is no signal's number.
  bool interrupt_from_terminal_ = false;
  // The signal mask from before hold_interrupts(): the one commands start with.
  sigset_t mask_before_hold_{};
};

}  // namespace kestril
