#include "run/system_command.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "run/open_files.hpp"

extern char** environ;

namespace kestril {

sigset_t interrupt_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

namespace {

// The controlling terminal of this session, foreground or not, or -1.
int session_terminal() {
  for (int descriptor : {0, 1, 2}) {
    if (::isatty(descriptor) && ::tcgetsid(descriptor) == ::getsid(0)) return descriptor;
  }
  return -1;
}

// The terminal whose foreground this process group is, or -1.
int foreground_terminal() {
  for (int descriptor : {0, 1, 2}) {
    if (::isatty(descriptor) && ::tcgetpgrp(descriptor) == ::getpgrp()) return descriptor;
  }
  return -1;
}

// Makes `group` the terminal's foreground; a process that is not in the
// foreground may do so with SIGTTOU blocked.
void give_terminal(int terminal, pid_t group) {
  sigset_t ttou;
  sigset_t before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &before);
  ::tcsetpgrp(terminal, group);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

// How often the watcher is called, and how long a command that was asked
// to end may take before it is killed.
constexpr auto watch_interval = std::chrono::milliseconds(150);
constexpr auto grace = std::chrono::seconds(5);
// How long the processes left of a command are waited for once killed, and
// how long between two looks at them.
constexpr auto last_wait = std::chrono::seconds(2);
constexpr auto orphan_look_interval = std::chrono::milliseconds(20);

// Passes the command's standard error on to this run's, as it comes, and
// notes whether it said that the disk is full.
class ErrorRelay {
 public:
  explicit ErrorRelay(int descriptor) : descriptor_(descriptor) {
    if (descriptor_ >= 0) ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
  }

  // -1 once the command's side is closed.
  int descriptor() const { return descriptor_; }
  bool disk_full() const { return disk_full_; }

  // Passes on what has come, without waiting for more.
  void pass_on() {
    while (descriptor_ >= 0) {
      const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0 && errno == EAGAIN) return;
      if (count <= 0) {
        descriptor_ = -1;  // closed by the caller of run_command
        return;
      }
      for (ssize_t written = 0; written < count;) {
        const ssize_t step = ::write(STDERR_FILENO, buffer_.data() + written, count - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) break;
        written += step;
      }
      if (!disk_full_) {
        // The phrase may be split between two reads.
        tail_.append(buffer_.data(), static_cast<std::size_t>(count));
        disk_full_ = tail_.find(disk_full_phrase) != std::string::npos;
        if (tail_.size() > disk_full_phrase.size()) {
          tail_.erase(0, tail_.size() - disk_full_phrase.size());
        }
      }
    }
  }

 private:
  static constexpr std::string_view disk_full_phrase = "No space left on device";
  int descriptor_;
  bool disk_full_ = false;
  std::string tail_;
  std::vector<char> buffer_ = std::vector<char>(64 * 1024);
};

// The signal this run ends the sentinel by once the command has ended.
constexpr int sentinel_end = SIGUSR1;

// A process of this run in the command's process group `group`, which ends
// with the number of the first SIGINT or SIGHUP the group gets, or with 0
// when this run ends it by `sentinel_end`; any other signal to the group
// ends it without a word, and so does this run's end. An interrupt already
// sent to the group when `sentinel_end` comes is the one it ends with, so
// that a sentinel that had no turn to run before the command ended still
// tells of it.
pid_t start_sentinel(pid_t group) {
  const pid_t parent = ::getpid();
  const pid_t sentinel = ::fork();
  if (sentinel != 0) return sentinel;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent || ::setpgid(0, group) != 0) ::_exit(0);
  sigset_t taken;
  sigemptyset(&taken);
  sigaddset(&taken, SIGINT);
  sigaddset(&taken, SIGHUP);
  sigaddset(&taken, sentinel_end);
  ::sigprocmask(SIG_SETMASK, &taken, nullptr);
  int signal = 0;
  while (::sigwait(&taken, &signal) != 0) {
  }
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  for (int interrupt : {SIGINT, SIGHUP}) {
    if (signal == interrupt || sigismember(&pending, interrupt) == 1) ::_exit(interrupt);
  }
  ::_exit(0);
}

// One command from its start to its end. start(), wait() and reap() are
// called once each, in that order; what they share is the state below.
class ShellCommand {
 public:
  explicit ShellCommand(Clock& clock) : clock_(clock) {}

  // Starts the command in a process group of its own, with the terminal
  // when this run has it, its standard error through a pipe of this run's,
  // and a sentinel in its group where there is a terminal. The interrupts
  // and the command's end are blocked here and taken through a signal
  // descriptor, never by a handler. False, with everything as it was, when
  // no process can be started.
  bool start(const std::string& command, const sigset_t* command_mask);

  // Waits for the shell's end: passes the command's standard error on,
  // keeps the terminal's job control as a command of the shell's own would
  // have it, passes interrupts on to the command's group, calls the watcher
  // at its cadence and kills a command that was asked to end and did not.
  void wait(const CommandWatcher& watcher);

  // Ends and waits for what is left of the command (the sentinel, processes
  // left in its group), gives the terminal back, puts the signals as they
  // were and tells how the command ended.
  ShellCommandEnd reap();

 private:
  // Asks the command's group to end by `signal`; the grace before the kill
  // counts from the first ask.
  void end_group(int signal);
  // Gives the command the terminal once this run is in its foreground.
  void give_terminal_if_foreground();
  // Stops this run as a background job whose command stopped to use the
  // terminal, and goes on with it after fg.
  void stop_as_background_job();
  // Takes a stop of the shell, reported by waitpid().
  void take_stop(int stop);
  // Takes the sentinel's end, waiting for it with `options` 0 and not with
  // WNOHANG: the terminal's interrupt, if it was one.
  void look_at_sentinel(int options = WNOHANG);
  // Waits for whatever comes first of the command's standard error, a
  // signal and the next look of the watcher; returns the signal taken, 0
  // when none.
  int next_signal();
  // Ends and waits for the processes the shell left running in its group.
  void end_orphans();
  // Closes the descriptors and puts the signal mask and SIGCHLD's action as
  // they were before start().
  void restore();

  Clock& clock_;
  sigset_t waited_{};  // the interrupts and SIGCHLD
  sigset_t mask_before_{};
  struct sigaction child_before_ {};
  struct sigaction pipe_before_ {};
  int signals_ = -1;     // the signal descriptor, -1 when none could be made
  int error_pipe_ = -1;  // this run's end of the command's standard error
  ErrorRelay relay_{-1};
  int terminal_ = -1;  // the terminal whose foreground this run was at the start
  int tty_ = -1;       // that terminal, or the session's in the background
  pid_t child_ = -1;   // the shell, leader of the command's group
  pid_t sentinel_ = -1;
  bool sentinel_reaped_ = true;
  bool command_has_terminal_ = false;
  std::optional<Clock::time_point> asked_to_end_at_;
  bool killed_ = false;
  Clock::time_point next_look_{};
  CommandEnd end_;
  bool interrupt_from_terminal_ = false;
  int status_ = 0;
  bool waited_for_ = false;
};

bool ShellCommand::start(const std::string& command, const sigset_t* command_mask) {
  waited_ = interrupt_signals();
  sigaddset(&waited_, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &waited_, &mask_before_);
  const sigset_t mask_of_command = command_mask != nullptr ? *command_mask : mask_before_;
  // A SIGCHLD ignored by whoever started us would leave no status to wait for.
  struct sigaction child_default {};
  child_default.sa_handler = SIG_DFL;
  sigemptyset(&child_default.sa_mask);
  ::sigaction(SIGCHLD, &child_default, &child_before_);
  signals_ = ::signalfd(-1, &waited_, SFD_NONBLOCK | SFD_CLOEXEC);
  // The command's standard error comes through this run, which passes it on
  // as it comes and reads it for what the run must tell (a full disk).
  int error_pipe[2] = {-1, -1};
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) error_pipe[0] = error_pipe[1] = -1;
  error_pipe_ = error_pipe[0];

  char shell[] = "/bin/sh";
  char dash_c[] = "-c";
  std::string line = command;
  char* arguments[] = {shell, dash_c, line.data(), nullptr};
  // The command's process group takes the terminal from ours, so that it
  // reads the reply to "Press any key to continue" and gets the terminal's
  // interrupt, as a command of the shell's own would.
  terminal_ = foreground_terminal();
  child_ = ::fork();
  if (child_ == 0) {
    ::setpgid(0, 0);
    if (terminal_ >= 0) give_terminal(terminal_, ::getpid());
    if (error_pipe[1] >= 0) ::dup2(error_pipe[1], STDERR_FILENO);
    ::sigaction(SIGCHLD, &child_before_, nullptr);
    ::sigprocmask(SIG_SETMASK, &mask_of_command, nullptr);
    ::execve(shell, arguments, environ);
    ::_exit(127);
  }
  if (error_pipe[1] >= 0) ::close(error_pipe[1]);
  if (child_ < 0) {
    restore();
    return false;
  }
  ::setpgid(child_, child_);
  if (terminal_ >= 0) give_terminal(terminal_, child_);
  // This run ignores a broken standard error while it passes the command's
  // on, rather than end before the indexed file is settled.
  struct sigaction pipe_ignored {};
  pipe_ignored.sa_handler = SIG_IGN;
  sigemptyset(&pipe_ignored.sa_mask);
  ::sigaction(SIGPIPE, &pipe_ignored, &pipe_before_);
  relay_ = ErrorRelay(error_pipe_);
  // The terminal's interrupt goes to the command's group, not to this run:
  // a sentinel in that group takes it and ends, so that this run learns of
  // it even when the command's own handler never ends.
  tty_ = terminal_ >= 0 ? terminal_ : session_terminal();
  sentinel_ = tty_ >= 0 ? start_sentinel(child_) : -1;
  sentinel_reaped_ = sentinel_ < 0;
  // A run in the background of its terminal (started with &, or sent there
  // with bg) keeps it from the command; the command is given it once the run
  // is in the foreground again.
  command_has_terminal_ = terminal_ >= 0;
  return true;
}

void ShellCommand::end_group(int signal) {
  ::kill(-child_, signal);
  ::kill(-child_, SIGCONT);
  if (!asked_to_end_at_) asked_to_end_at_ = clock_.now();
}

void ShellCommand::give_terminal_if_foreground() {
  command_has_terminal_ = tty_ >= 0 && ::tcgetpgrp(tty_) == ::getpgrp();
  if (command_has_terminal_) give_terminal(tty_, child_);
  ::kill(-child_, SIGCONT);
}

// A command of a run in the background that stopped to use the terminal
// (SIGTTIN, SIGTTOU): the run stops too, as a background job does, so that
// the shell shows it stopped.
void ShellCommand::stop_as_background_job() {
  ::kill(0, SIGTTIN);
  give_terminal_if_foreground();
}

void ShellCommand::take_stop(int stop) {
  if (command_has_terminal_ && stop != SIGTTIN && stop != SIGTTOU) {
    // Stopped from the terminal: our group stops too, as it would have
    // without a group of the command's own, and goes on with it, in the
    // foreground (fg) or not (bg).
    give_terminal(tty_, ::getpgrp());
    ::kill(0, SIGTSTP);
    give_terminal_if_foreground();
  } else if (!command_has_terminal_ && tty_ >= 0) {
    stop_as_background_job();
  } else {
    ::kill(-child_, SIGCONT);
  }
}

void ShellCommand::look_at_sentinel(int options) {
  int sentinel_status = 0;
  if (sentinel_reaped_) return;
  pid_t reaped = -1;
  while ((reaped = ::waitpid(sentinel_, &sentinel_status, options)) < 0 && errno == EINTR) {
  }
  if (reaped != sentinel_) return;
  sentinel_reaped_ = true;
  const int seen = WIFEXITED(sentinel_status) ? WEXITSTATUS(sentinel_status) : 0;
  // The terminal's interrupt, which the command has had too; not one this
  // run passed on, nor the sentinel's end by a stop.
  if ((seen == SIGINT || seen == SIGHUP) && end_.interrupted_by == 0 && !end_.stopped) {
    end_.interrupted_by = seen;
    interrupt_from_terminal_ = true;
    if (!asked_to_end_at_) asked_to_end_at_ = clock_.now();
  }
}

int ShellCommand::next_signal() {
  const auto wait_for = std::max(Clock::duration::zero(), next_look_ - clock_.now());
  const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait_for).count();
  pollfd watched[2] = {{signals_, POLLIN, 0}, {relay_.descriptor(), POLLIN, 0}};
  const int ready =
      ::poll(watched, relay_.descriptor() >= 0 ? 2 : 1, static_cast<int>(wait_ms) + 1);
  if (ready > 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) relay_.pass_on();
  if (signals_ < 0) {
    // Without a signal descriptor the signals are taken as they wait.
    const timespec no_wait{0, 0};
    return std::max(0, ::sigtimedwait(&waited_, nullptr, &no_wait));
  }
  signalfd_siginfo information{};
  if (ready > 0 && (watched[0].revents & POLLIN) != 0 &&
      ::read(signals_, &information, sizeof information) == sizeof information) {
    return static_cast<int>(information.ssi_signo);
  }
  return 0;
}

void ShellCommand::wait(const CommandWatcher& watcher) {
  next_look_ = clock_.now() + watch_interval;
  for (;;) {
    const pid_t reaped = ::waitpid(child_, &status_, WNOHANG | WUNTRACED);
    if (reaped == child_ && WIFSTOPPED(status_)) {
      take_stop(WSTOPSIG(status_));
      continue;
    }
    if (reaped == child_) {
      waited_for_ = true;
      return;
    }
    if (reaped < 0 && errno != EINTR) return;
    look_at_sentinel();
    if (!command_has_terminal_ && tty_ >= 0) {
      if (::tcgetpgrp(tty_) == ::getpgrp()) {
        give_terminal_if_foreground();
      } else if (any_stopped(child_)) {
        stop_as_background_job();
      }
    }

    const int signal = next_signal();
    if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) {
      if (end_.interrupted_by == 0) end_.interrupted_by = signal;
      end_group(signal);
    }
    if (clock_.now() >= next_look_) {
      next_look_ = clock_.now() + watch_interval;
      if (watcher && !end_.stopped && end_.interrupted_by == 0 && watcher(child_)) {
        end_.stopped = true;
        end_group(SIGTERM);
      }
      if (asked_to_end_at_ && !killed_ && clock_.now() - *asked_to_end_at_ > grace) {
        ::kill(-child_, SIGKILL);
        killed_ = true;
      }
    }
  }
}

// A shell that ended before the processes under it (ended by a signal of
// its own) leaves them running in its group, still at work on the data
// files: they are ended too, and waited for, before this run goes on. One
// that has ended but is not reaped (its parent gone, under a first process
// that reaps nothing) has ended all the same; and the wait has a deadline of
// its own, whatever the system does.
void ShellCommand::end_orphans() {
  if (!any_alive_in_group(child_)) return;
  ::kill(-child_, SIGTERM);
  ::kill(-child_, SIGCONT);
  const auto asked_at = clock_.now();
  bool killed_rest = false;
  while (any_alive_in_group(child_) && clock_.now() - asked_at < grace + last_wait) {
    // Those whose parents ended are ours to reap where this run is the
    // system's first process or a subreaper (in a container, say).
    while (::waitpid(-child_, nullptr, WNOHANG) > 0) {
    }
    if (!killed_rest && clock_.now() - asked_at > grace) {
      ::kill(-child_, SIGKILL);
      killed_rest = true;
    }
    relay_.pass_on();
    clock_.sleep_for(orphan_look_interval);
  }
}

ShellCommandEnd ShellCommand::reap() {
  // The sentinel may not have had its turn yet when the command's end came
  // first: it is asked to end, and tells of an interrupt it holds.
  if (!sentinel_reaped_) {
    ::kill(sentinel_, sentinel_end);
    ::kill(sentinel_, SIGCONT);
    look_at_sentinel(0);
  }
  relay_.pass_on();
  end_orphans();
  relay_.pass_on();
  end_.disk_full = relay_.disk_full();
  if (command_has_terminal_) give_terminal(tty_, ::getpgrp());
  ::sigaction(SIGPIPE, &pipe_before_, nullptr);
  restore();
  ShellCommandEnd result{.end = end_, .interrupt_from_terminal = interrupt_from_terminal_};
  // The command's end was not seen: it may have failed, and counts as failed.
  if (!waited_for_) {
    result.end.exit_status = 255;
  } else if (WIFEXITED(status_)) {
    result.end.exit_status = WEXITSTATUS(status_);
  } else if (WIFSIGNALED(status_)) {
    result.end.exit_status = 128 + WTERMSIG(status_);
  } else {
    result.end.exit_status = 127;
  }
  return result;
}

void ShellCommand::restore() {
  if (error_pipe_ >= 0) ::close(error_pipe_);
  if (signals_ >= 0) ::close(signals_);
  ::sigaction(SIGCHLD, &child_before_, nullptr);
  ::sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
}

}  // namespace

ShellCommandEnd run_shell_command(const std::string& command, const CommandWatcher& watcher,
                                  const sigset_t* command_mask, Clock& clock) {
  ShellCommand shell(clock);
  if (!shell.start(command, command_mask)) return {.end = CommandEnd{.exit_status = 127}};
  shell.wait(watcher);
  return shell.reap();
}

}  // namespace kestril
