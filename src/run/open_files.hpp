// What a running command has open, as Linux shows it under /proc: used to
// tell how far a generated program has read its text file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestril {

// The whole of a /proc file, or what could be read of it before a read
// failed. A process may end between the open and the read, and the read then
// fails (ESRCH): that reads as a process that is gone, never as an error
// that ends the run. (A file stream's buffer would throw on such a failure.)
std::string read_proc_file(const std::string& path);

// The process `root` and every process below it (its children, theirs, ...),
// as /proc lists them now; `root` first. Empty when `root` is gone.
std::vector<pid_t> process_tree(pid_t root);

// The file offset at which some process of the tree under `root` has the
// file `path` open (the largest, when several have it open); nullopt when
// none has, or when /proc cannot tell.
std::optional<std::uint64_t> read_position_in_tree(pid_t root, const std::string& path);

// True when a process of the tree under `root` is stopped (by a signal of
// job control, such as SIGTTIN for reading a terminal it does not hold).
bool any_stopped(pid_t root);

// True when a process of the process group `group` has not ended: one that
// ended and waits to be reaped (a zombie) counts as ended, as no signal can
// end it again and only its parent can take it away.
bool any_alive_in_group(pid_t group);

// True when a process of the tree under `root` is blocked reading its
// standard input (descriptor 0), as /proc/PID/syscall shows it: the
// generated program waiting at its "Press any key" prompt.
bool any_reading_standard_input(pid_t root);

}  // namespace kestril
