// A command line run through /bin/sh, as the system platform's
// run_command() runs it: started in a process group of its own that has the
// terminal, waited for while its standard error is passed on and the
// interrupts and the watcher are taken, and reaped with every process it
// left in its group.
#pragma once

#include <signal.h>

#include <string>

#include "run/clock.hpp"
#include "run/platform.hpp"

namespace kestril {

// SIGINT, SIGTERM and SIGHUP: the interrupts a run holds while it works on
// its files, and passes on to a running command.
sigset_t interrupt_signals();

// How a command run by run_shell_command() ended, and whether the interrupt
// that came while it ran (end.interrupted_by) came from the terminal.
struct ShellCommandEnd {
  CommandEnd end;
  bool interrupt_from_terminal = false;
};

// Runs `command` and waits for it and its processes. The command starts with
// the signal mask `command_mask`, or this process's own where it is null.
// `clock` sets the watcher's cadence and the time a command asked to end has
// before it is killed.
ShellCommandEnd run_shell_command(const std::string& command, const CommandWatcher& watcher,
                                  const sigset_t* command_mask, Clock& clock);

}  // namespace kestril
