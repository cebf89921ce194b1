// The platform a run works on: environment, console, files, locks, indexed
// files, the command shell and the clock. The program uses the system's own
// (system_platform.hpp); tests put a recording one in its place where they
// need to see the calls.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "run/berkeley_db.hpp"
#include "run/clock.hpp"

namespace kestril {

// A file opened for input, read as bytes; what makes a line is the reader's
// business (copylib/reader.hpp).
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads the next bytes of the file into `buffer`. Returns how many were
  // read (at least 1), 0 at the end of the file, -1 on a failure.
  virtual long read(std::span<char> buffer) = 0;
  // Returns 0, or the system's error number.
  virtual int close() = 0;
};

// A text file created for output, written line by line.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes `line` and a line feed. Returns 0, or the system's error number.
  virtual int write_line(std::string_view line) = 0;
  // Returns 0, or the system's error number.
  virtual int close() = 0;
};

// An exclusive advisory lock on a file, held until this object is destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// A file that another process is writing, followed from outside.
class FollowedFile {
 public:
  virtual ~FollowedFile() = default;
  // The line feeds the writer has put into the file since the following
  // began; each call reads only what was added since the last one. Empty
  // when that cannot be told: the file is not a regular file, cannot be
  // read, or has not been opened for writing since the following began.
  virtual std::optional<std::int64_t> line_feeds() = 0;
  // From the next look on, a byte right after a NUL is data and the NUL
  // itself no byte of a record: the escapes the runtime writes under
  // COB_LS_NULLS. A line feed so escaped is no line end.
  virtual void take_nul_escapes() = 0;
  // The bytes the writer has put into the file since the following began;
  // empty when line_feeds() would be.
  virtual std::optional<std::int64_t> bytes() = 0;
};

// How a command run by run_command() ended.
struct CommandEnd {
  // Its exit status: 128 + the signal number when a signal ended it; 127
  // when the shell could not be started.
  int exit_status = 0;
  // The signal (SIGINT, SIGTERM or SIGHUP) that this process received while
  // the command ran, and passed on to the command; 0 when none came.
  int interrupted_by = 0;
  // True when the watcher asked for the command to be stopped.
  bool stopped = false;
  // True when the command's standard error said "No space left on device".
  bool disk_full = false;
};

// What a name is on the file system.
enum class FileKind {
  none,  // nothing of that name
  regular,
  directory,
  fifo,
  socket,
  character_device,
  block_device,
  symbolic_link,  // only when links are not followed
  other,
};

// Called a few times a second while a command runs, with the process group
// of the command (the id of the shell that leads it). Returns true to have
// the command stopped.
using CommandWatcher = std::function<bool(int process_group)>;

// The platform is a few small interfaces, one for each part of the system a
// run reaches; a procedure that needs one part may take that interface
// alone. Platform brings them together for the run.

// The process environment.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> get_environment(const std::string& name) = 0;
  // Sets the variable for this process and every command started later.
  virtual void set_environment(const std::string& name, const std::string& value) = 0;
  virtual void unset_environment(const std::string& name) = 0;
};

// Standard output and error.
class Console {
 public:
  virtual ~Console() = default;
  // Bytes exactly as given.
  virtual void write_output(std::string_view bytes) = 0;
  virtual void write_error(std::string_view bytes) = 0;
  // Pushes every console byte written so far out to the console.
  virtual void flush_output() = 0;
  // True when standard error is a terminal (the progress line is shown only
  // there).
  virtual bool error_is_terminal() = 0;
};

// Files by name: opened, told apart, followed.
class Files {
 public:
  virtual ~Files() = default;

  // Opens a file for input. A directory is not a file: its open fails with
  // EISDIR. On failure returns null and sets `error` to the error number.
  virtual std::unique_ptr<InputFile> open_input(const std::string& path, int& error) = 0;
  // Creates (or replaces) a file for output. On failure returns null and sets
  // `error` to the error number.
  virtual std::unique_ptr<OutputFile> open_output(const std::string& path, int& error) = 0;

  // True when both paths name one existing file.
  virtual bool is_same_file(const std::string& first, const std::string& second) = 0;
  // True when the name exists (a symbolic link counts, its target or not).
  virtual bool file_exists(const std::string& path) = 0;
  // True when `path` names a regular file (through symbolic links).
  virtual bool is_regular_file(const std::string& path) = 0;
  // What `path` names, the symbolic links it is followed or not. Opens
  // nothing, so that a FIFO or a device is told without being opened.
  virtual FileKind file_kind(const std::string& path, bool follow_links) = 0;
  // The file that `path` names once the symbolic link it is (and a link that
  // link names, ...) is followed, a target that does not exist yet included:
  // the file a program that opens `path` reads and writes.
  virtual std::string file_behind_links(const std::string& path) = 0;
  // The size of the file `path`; empty when it cannot be told.
  virtual std::optional<std::uint64_t> file_size(const std::string& path) = 0;
  // Begins to follow `path`, which a command is about to write; null when
  // files cannot be followed.
  virtual std::unique_ptr<FollowedFile> follow_file(const std::string& path) = 0;
};

// Whole files changed, and put on disk: what keeps an indexed file to put
// back. Each returns 0 or the system's error number.
class FileChanges {
 public:
  virtual ~FileChanges() = default;
  // Replaces `to` by `from`, as one step.
  virtual int rename_file(const std::string& from, const std::string& to) = 0;
  // Creates `to`, which must not exist, with the bytes, the permissions, the
  // times and (where it may) the owner of `from` (a clone where the file
  // system offers one), on disk before it returns.
  virtual int copy_file(const std::string& from, const std::string& to) = 0;
  virtual int remove_file(const std::string& path) = 0;
  // Writes what the system holds of the file or directory `path` to disk.
  virtual int sync_to_disk(const std::string& path) = 0;
  // Writes the entry of `path` in its directory to disk (after a rename).
  virtual int sync_directory_of(const std::string& path) = 0;
  // Gives `to` the permission bits of `from`.
  virtual int copy_permissions(const std::string& from, const std::string& to) = 0;
};

// Directories of this run's own for temporary files.
class TemporaryDirectories {
 public:
  virtual ~TemporaryDirectories() = default;
  // A directory of this run's own under the system's temporary directory,
  // for files one step of the run needs for a moment, with a short name (a
  // generated source's name must fit an argument field): "" when none can
  // be made. remove_temporary_directory() removes it and the files in it.
  virtual std::string make_temporary_directory() = 0;
  virtual void remove_temporary_directory(const std::string& path) = 0;
};

// Advisory locks through lock files.
class FileLocks {
 public:
  virtual ~FileLocks() = default;
  // Takes an exclusive lock on the file `path`, creating it empty when it
  // does not exist. With `wait` false, returns null at once with `error`
  // EWOULDBLOCK when another process holds the lock; with `wait` true, waits
  // for it. Null with the error number when the file cannot be opened.
  // A lock, this one and the one below, is held by the commands this
  // process starts too, for as long as any of them runs: a command left
  // running when this process is killed keeps out the next run.
  virtual std::unique_ptr<FileLock> lock_file(const std::string& path, bool wait, int& error) = 0;
  // A lock through the lock file `path`: shared with other shared holders,
  // or exclusive. With `wait` true, waits for it; with `wait` false, returns
  // null at once with `error` EWOULDBLOCK while another process holds it in
  // the way. The lock file is created where it is missing (not through a
  // symbolic link) and removed by the last holder to let go; null with the
  // error number when it cannot be created.
  virtual std::unique_ptr<FileLock> lock_data_file(const std::string& path, bool shared, bool wait,
                                                   int& error) = 0;
};

// Indexed files, read through the engine of GnuCOBOL's indexed files.
class IndexedFiles {
 public:
  virtual ~IndexedFiles() = default;
  // True when `path` is an indexed file of that engine.
  virtual bool is_indexed_file(const std::string& path) = 0;
  // The number of records an indexed file holds; empty when `path` is not
  // such a file.
  virtual std::optional<std::int64_t> count_indexed_records(const std::string& path) = 0;
  // The records of an indexed file whose bytes hold one of `bytes`; empty
  // when `path` is not such a file.
  virtual std::optional<RecordsHolding> find_indexed_records_holding(const std::string& path,
                                                                     std::string_view bytes) = 0;
  // The records of an indexed file that a line sequential LOAD would skip
  // as blank lines once dumped: all spaces, or all NULs of `record_length`
  // bytes or more; empty when `path` is not such a file.
  virtual std::optional<RecordsHolding> find_indexed_blank_records(const std::string& path,
                                                                   std::size_t record_length) = 0;
  // The records of an indexed file not filed under their bytes at `place`;
  // empty when `path` is not such a file.
  virtual std::optional<RecordsHolding> find_indexed_keys_elsewhere(const std::string& path,
                                                                    const KeyPlace& place) = 0;
  // Of every `every`-th entry of the alternate index `index_path`, those
  // not filed under the bytes at `place` of the record of `primary_path`
  // they point to; empty when either is not such a file.
  virtual std::optional<RecordsHolding> find_index_entries_elsewhere(
      const std::string& primary_path, const std::string& index_path,
      std::size_t primary_key_length, const KeyPlace& place, std::int64_t every) = 0;
  // Every entry of one file of an indexed file; empty when `path` is not
  // such a file or cannot be read to its end.
  virtual std::optional<IndexedFileSurvey> survey_indexed_file(const std::string& path) = 0;
  // The engine's own verification of one file: empty when it is sound,
  // otherwise what is wrong.
  virtual std::optional<std::string> verify_indexed_file(const std::string& path) = 0;
};

// Commands run through the command shell, and the interrupts that come
// while they run.
class Commands {
 public:
  virtual ~Commands() = default;
  // True when a regular file of that name that may be executed lies in one of
  // the directories of PATH.
  virtual bool is_on_path(const std::string& name) = 0;
  // From hold_interrupts() on, SIGINT, SIGTERM and SIGHUP wait to be taken
  // by run_command(); release_interrupts() lets any still waiting act as
  // they would have.
  virtual void hold_interrupts() = 0;
  virtual void release_interrupts() = 0;
  // Runs one command line through the command shell, in a process group of
  // its own that has the terminal while it runs, and waits for its end.
  // `watcher`, when given, is called a few times a second. A held interrupt
  // is passed on to the command's process group; the same happens with
  // SIGTERM when the watcher asks for a stop.
  virtual CommandEnd run_command(const std::string& command, const CommandWatcher& watcher) = 0;
  // Runs one command line through the command shell with no console (its
  // standard input, output and error on the null device) and waits for its
  // end; returns its exit status, 128 + N when signal N ended it.
  virtual int run_quietly(const std::string& command) = 0;
};

// What a running command is doing, as the watcher sees it.
class CommandLooks {
 public:
  virtual ~CommandLooks() = default;
  // How far a process of the command led by `process_group` has read the
  // file `path`; empty while none has it open.
  virtual std::optional<std::uint64_t> read_position(int process_group,
                                                     const std::string& path) = 0;
  // True when a process of the command led by `process_group` is waiting
  // for a line of console input.
  virtual bool waiting_for_console(int process_group) = 0;
};

// Every part of the system, as a run reaches it (run.platform).
class Platform : public Environment,
                 public Console,
                 public Files,
                 public FileChanges,
                 public TemporaryDirectories,
                 public FileLocks,
                 public IndexedFiles,
                 public Commands,
                 public CommandLooks,
                 public Clock {};

}  // namespace kestril
