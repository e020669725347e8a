#include "testing/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace lumvane {

namespace {

using Clock = std::chrono::steady_clock;

// Short enough that an ended child is noticed at once, long enough not to spin.
constexpr int kSliceMs = 5;
constexpr std::size_t kPipeCapacity = 64 * 1024;
constexpr int kExecFailed = 127;

int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point deadlineIn(int milliseconds) {
  return Clock::now() + std::chrono::milliseconds(milliseconds);
}

// Words for execve, made before fork, since the child may only call async-signal-safe functions until it
// execs. Neither copied nor moved: the pointers point into the strings it holds.
class ExecList {
 public:
  explicit ExecList(std::vector<std::string> strings) : strings_(std::move(strings)) {
    for (std::string& text : strings_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  ExecList(const ExecList&) = delete;
  ExecList& operator=(const ExecList&) = delete;
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// The launcher's words, then `program` with its arguments, or the built lumvane when it is empty.
ExecList commandLine(const std::vector<std::string>& launcher, const std::vector<std::string>& program = {}) {
  std::vector<std::string> words = launcher;
  if (program.empty()) {
    words.emplace_back(LUMVANE_BINARY);
  } else {
    words.insert(words.end(), program.begin(), program.end());
  }
  return ExecList(std::move(words));
}

// The test's own environment; with `term` set, the terminal's own variables replaced by that type.
std::vector<std::string> inheritedEnvironment(const std::string* term) {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (term != nullptr &&
        (text.rfind("TERM=", 0) == 0 || text.rfind("COLUMNS=", 0) == 0 || text.rfind("LINES=", 0) == 0)) {
      continue;
    }
    variables.emplace_back(text);
  }
  if (term != nullptr) variables.push_back("TERM=" + *term);
  return variables;
}

void closeFrom(int lowest) {
  if (::close_range(static_cast<unsigned>(lowest), ~0U, 0) == 0) return;
  for (int fd = lowest; fd < 1024; ++fd) ::close(fd);
}

// A limit of 0 stands for "leave it as it is", so the core file size asks for 1 byte, which no core fits.
constexpr rlim_t kNoCoreFile = 1;

void setLimit(int resource, rlim_t value) {
  if (value == 0) return;
  const rlimit limit{value, value};
  if (::setrlimit(resource, &limit) != 0) ::_exit(kExecFailed);
}

// Ends as the job ended: with its exit code, or by its signal.
[[noreturn]] void endAs(int waitStatus) {
  if (WIFEXITED(waitStatus)) ::_exit(WEXITSTATUS(waitStatus));
  const int number = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : SIGKILL;
  ::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(number);
  ::_exit(128 + number);
}

// The stand-in for a job-control shell, in the child that leads the terminal's session. It tells the
// test the job's pid, carries out the test's commands one by one, answering each, and ends as the job
// ends, so that the session's child status is the job's. Commands: 's' the shell takes the terminal
// and its settings, 'f' fg, 'b' bg.
[[noreturn]] void runShell(pid_t job, int terminal, int replies, int commands, const termios& settings) {
  if (::write(replies, &job, sizeof job) != static_cast<ssize_t>(sizeof job)) ::_exit(kExecFailed);
  for (;;) {
    int waitStatus = 0;
    if (::waitpid(job, &waitStatus, WNOHANG) == job) endAs(waitStatus);
    pollfd ready{commands, POLLIN, 0};
    if (::poll(&ready, 1, kSliceMs) <= 0) continue;
    char command = 0;
    const ssize_t got = ::read(commands, &command, 1);
    if (got == 0) {
      // The test has gone.
      ::kill(job, SIGKILL);
      ::_exit(kExecFailed);
    }
    if (got < 0) continue;
    if (command == 's' || command == 'b') ::tcsetpgrp(terminal, ::getpgrp());
    if (command == 's') ::tcsetattr(terminal, TCSANOW, &settings);
    if (command == 'f') ::tcsetpgrp(terminal, job);
    if (command == 'f' || command == 'b') ::kill(-job, SIGCONT);
    if (::write(replies, &command, 1) != 1) ::_exit(kExecFailed);
  }
}

ChildStatus statusOf(int waitStatus) {
  ChildStatus status;
  if (WIFEXITED(waitStatus)) {
    status.exited = true;
    status.exitCode = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    status.signal = WTERMSIG(waitStatus);
  }
  return status;
}

// Waits for `pid` until the deadline, then kills it; the child is always reaped.
ChildStatus reapBy(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int waitStatus = 0;
    const pid_t done = ::waitpid(pid, &waitStatus, WNOHANG);
    if (done == pid) return statusOf(waitStatus);
    if (done < 0 && errno != EINTR) return ChildStatus{};
    if (millisecondsLeft(deadline) == 0) break;
    ::poll(nullptr, 0, kSliceMs);
  }
  ::kill(pid, SIGKILL);
  int waitStatus = 0;
  ::waitpid(pid, &waitStatus, 0);
  ChildStatus status = statusOf(waitStatus);
  status.timedOut = true;
  return status;
}

// Appends what `fd` has waiting; false at its end.
bool drainInto(int fd, std::string& bytes) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    return false;
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const ChildStatus& status) {
  if (status.timedOut) os << "timed out, then ";
  if (status.exited) return os << "exited with " << status.exitCode;
  return os << "killed by signal " << status.signal;
}

PtySession::PtySession(const PtyOptions& options) {
  winsize size{};
  size.ws_col = options.columns;
  size.ws_row = options.rows;
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty: " + std::string(std::strerror(errno)));
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Settings a program would not pick itself, so that putting back "some sane mode" shows as a fault.
  termios settings{};
  ::tcgetattr(slave_, &settings);
  settings.c_cc[VMIN] = 2;
  settings.c_cc[VTIME] = 3;
  // Without the CR added before each line feed, the stream holds exactly the bytes the program wrote.
  settings.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  ::tcsetattr(slave_, TCSANOW, &settings);
  ::tcgetattr(slave_, &before_);
  // The flag belongs to the open terminal, which the child's standard streams share.
  if (options.nonBlocking) ::fcntl(slave_, F_SETFL, ::fcntl(slave_, F_GETFL) | O_NONBLOCK);

  ExecList environment(inheritedEnvironment(&options.term));
  ExecList command = commandLine(options.launcher, options.program);
  const int nullInput = options.inputFromNull ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
  const std::string directory = options.directory;

  int programPid[2] = {-1, -1};
  int commands[2] = {-1, -1};
  if (options.jobControl && (::pipe2(programPid, O_CLOEXEC) != 0 || ::pipe2(commands, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  }

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
  if (pid_ == 0) {
    ::setsid();
    if (options.controllingTerminal || options.jobControl) ::ioctl(slave_, TIOCSCTTY, 0);
    if (options.jobControl) {
      // The shell: ignores what would stop or end it, and starts the program as a job of its own.
      for (int number : {SIGTTOU, SIGTTIN, SIGTSTP, SIGHUP, SIGINT, SIGQUIT}) ::signal(number, SIG_IGN);
      setLimit(RLIMIT_CORE, kNoCoreFile);
      const pid_t job = ::fork();
      if (job < 0) ::_exit(kExecFailed);
      if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(slave_, ::getpid());
        for (int number : {SIGTTOU, SIGTTIN, SIGTSTP, SIGHUP, SIGINT, SIGQUIT}) ::signal(number, SIG_DFL);
      } else {
        // The terminal's controlling side stays the test's alone, so that closing it hangs up.
        ::close(master_);
        ::setpgid(job, job);
        ::tcsetpgrp(slave_, job);
        runShell(job, slave_, programPid[1], commands[0], before_);
      }
    }
    ::dup2(nullInput >= 0 ? nullInput : slave_, 0);
    ::dup2(slave_, 1);
    ::dup2(slave_, 2);
    closeFrom(3);
    if (::chdir(directory.c_str()) != 0) ::_exit(kExecFailed);
    // A run ended by SIGQUIT leaves no core file behind.
    setLimit(RLIMIT_CORE, kNoCoreFile);
    ::execve(command.get()[0], command.get(), environment.get());
    ::_exit(kExecFailed);
  }
  if (nullInput >= 0) ::close(nullInput);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  if (options.jobControl) {
    ::close(programPid[1]);
    ::close(commands[0]);
    shellCommands_ = commands[1];
    shellReplies_ = programPid[0];
    pid_t job = -1;
    if (::read(shellReplies_, &job, sizeof job) != static_cast<ssize_t>(sizeof job)) {
      throw std::runtime_error("the shell stand-in did not start the program");
    }
    program_ = job;
  }
}

PtySession::~PtySession() {
  if (program_ > 0 && pid_ > 0) ::kill(program_, SIGKILL);
  if (shellCommands_ >= 0) ::close(shellCommands_);
  if (shellReplies_ >= 0) ::close(shellReplies_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int ignored = 0;
    ::waitpid(pid_, &ignored, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

void PtySession::send(std::string_view keys) {
  // Bounded: each pass writes something or waits a slice, and the deadline ends it either way.
  const auto deadline = deadlineIn(kWaitMs);
  while (!keys.empty() && master_ >= 0 && millisecondsLeft(deadline) > 0) {
    const ssize_t written = ::write(master_, keys.data(), keys.size());
    if (written > 0) {
      keys.remove_prefix(static_cast<std::size_t>(written));
    } else {
      // The child is not reading: take in its output so that it can go on.
      readSome(kSliceMs);
    }
  }
}

bool PtySession::readSome(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, timeoutMs) <= 0) return false;
  const std::size_t before = output_.size();
  drainInto(master_, output_);
  return output_.size() > before;
}

bool PtySession::waitFor(std::string_view text, int timeoutMs) {
  const auto deadline = deadlineIn(timeoutMs);
  for (;;) {
    const std::size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    const int left = millisecondsLeft(deadline);
    if (left == 0) return false;
    if (readSome(std::min(left, 50))) continue;
    // A child that has ended writes nothing more.
    reap(status_, WNOHANG);
    if (pid_ <= 0 && !readSome(0)) return false;
  }
}

bool PtySession::staysQuiet(int milliseconds) {
  const auto deadline = deadlineIn(milliseconds);
  for (int left = milliseconds; left > 0; left = millisecondsLeft(deadline)) {
    if (readSome(left)) return false;
  }
  return true;
}

void PtySession::reap(ChildStatus& status, int options) {
  if (pid_ <= 0) return;
  int waitStatus = 0;
  const pid_t done = ::waitpid(pid_, &waitStatus, options);
  if (done == pid_) {
    status = statusOf(waitStatus);
    pid_ = -1;
  }
}

bool PtySession::endsWithin(int milliseconds) {
  const auto deadline = deadlineIn(milliseconds);
  for (;;) {
    reap(status_, WNOHANG);
    if (pid_ <= 0) return true;
    if (millisecondsLeft(deadline) == 0) return false;
    if (!readSome(kSliceMs) && master_ < 0) ::poll(nullptr, 0, kSliceMs);
  }
}

ChildStatus PtySession::waitExit(int timeoutMs) {
  if (!endsWithin(timeoutMs)) {
    ::kill(pid_, SIGKILL);
    reap(status_, 0);
    status_.timedOut = true;
  }
  // The terminal side is still open here, so the last bytes wait in the buffer rather than vanish.
  while (readSome(0)) {
  }
  return status_;
}

void PtySession::sendSignal(int signalNumber) {
  if (pid_ > 0) ::kill(program_ > 0 ? program_ : pid_, signalNumber);
}

void PtySession::resize(unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  ::ioctl(master_, TIOCSWINSZ, &size);
}

char PtySession::programState() const {
  if (pid_ <= 0) return 0;
  const pid_t program = program_ > 0 ? program_ : pid_;
  // "pid (name) state ...": the state follows the name's closing parenthesis.
  const std::string stat = [program] {
    std::string text;
    if (FILE* file = std::fopen(("/proc/" + std::to_string(program) + "/stat").c_str(), "r")) {
      char buffer[512];
      text.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
      std::fclose(file);
    }
    return text;
  }();
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

bool PtySession::waitStopped(int timeoutMs) {
  const auto deadline = deadlineIn(timeoutMs);
  for (;;) {
    if (programState() == 'T') {
      // What it wrote before it stopped.
      while (readSome(kSliceMs)) {
      }
      return true;
    }
    if (millisecondsLeft(deadline) == 0) return false;
    readSome(kSliceMs);
  }
}

void PtySession::tellShell(char command) {
  if (shellCommands_ < 0) throw std::logic_error("the session was started without job control");
  if (::write(shellCommands_, &command, 1) != 1) throw std::runtime_error("the shell stand-in has gone");
  // Done once it answers; meanwhile the program's output is read, so that it can go on.
  const auto deadline = deadlineIn(kWaitMs);
  while (millisecondsLeft(deadline) > 0) {
    pollfd ready{shellReplies_, POLLIN, 0};
    if (::poll(&ready, 1, kSliceMs) > 0) {
      char answer = 0;
      if (::read(shellReplies_, &answer, 1) == 1 && answer == command) return;
      throw std::runtime_error("the shell stand-in has gone");
    }
    readSome(0);
  }
  throw std::runtime_error("the shell stand-in did not answer");
}

void PtySession::shellTakesTerminal(std::string_view notice) {
  tellShell('s');
  // What the shell prints lands on whatever screen the terminal shows.
  if (!notice.empty() && (::write(slave_, notice.data(), notice.size()) < 0 || !waitFor(notice))) {
    throw std::runtime_error("cannot write the shell's notice");
  }
}

void PtySession::suspendOutput() { ::tcflow(slave_, TCOOFF); }

void PtySession::resumeOutput() { ::tcflow(slave_, TCOON); }

void PtySession::foreground() { tellShell('f'); }

void PtySession::background() { tellShell('b'); }

void PtySession::closeMaster() {
  if (master_ < 0) return;
  while (readSome(0)) {
  }
  ::close(master_);
  master_ = -1;
}

termios PtySession::settingsNow() const {
  termios settings{};
  ::tcgetattr(slave_, &settings);
  return settings;
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string describeSettings(const termios& settings) {
  std::ostringstream text;
  text << std::hex << "iflag " << settings.c_iflag << " oflag " << settings.c_oflag << " cflag "
       << settings.c_cflag << " lflag " << settings.c_lflag << " cc";
  for (cc_t value : settings.c_cc) text << ' ' << static_cast<unsigned>(value);
  return text.str();
}

PipedResult runPiped(const PipedRun& run) {
  if (run.input.size() > kPipeCapacity) throw std::runtime_error("input larger than a pipe holds");
  int input[2];
  int output[2];
  int errors[2];
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  }
  // The whole input waits in the pipe before the child starts, so writing it can neither block nor
  // meet a reader that has gone.
  for (std::size_t done = 0; done < run.input.size();) {
    const ssize_t written = ::write(input[1], run.input.data() + done, run.input.size() - done);
    if (written <= 0) throw std::runtime_error("cannot fill the input pipe");
    done += static_cast<std::size_t>(written);
  }
  int heldInput = input[1];
  if (run.holdInputUntil.empty()) {
    ::close(heldInput);
    heldInput = -1;
  }
  if (run.nonBlocking) {
    ::fcntl(input[0], F_SETFL, ::fcntl(input[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(output[1], F_SETFL, ::fcntl(output[1], F_GETFL) | O_NONBLOCK);
  }
  if (run.outputPipeSize > 0 && ::fcntl(output[1], F_SETPIPE_SZ, run.outputPipeSize) < 0) {
    throw std::runtime_error("F_SETPIPE_SZ: " + std::string(std::strerror(errno)));
  }

  ExecList command = commandLine(run.launcher, run.command);
  ExecList environment(run.environment ? *run.environment : inheritedEnvironment(nullptr));
  const std::string directory = run.directory;
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
  if (pid == 0) {
    ::dup2(input[0], 0);
    ::dup2(output[1], 1);
    ::dup2(errors[1], 2);
    closeFrom(3);
    if (::chdir(directory.c_str()) != 0) ::_exit(kExecFailed);
    setLimit(RLIMIT_NOFILE, run.openFileLimit);
    setLimit(RLIMIT_FSIZE, run.fileSizeLimit);
    ::execve(command.get()[0], command.get(), environment.get());
    ::_exit(kExecFailed);
  }
  ::close(input[0]);
  ::close(output[1]);
  ::close(errors[1]);
  ::fcntl(output[0], F_SETFL, O_NONBLOCK);
  ::fcntl(errors[0], F_SETFL, O_NONBLOCK);

  PipedResult result;
  const auto deadline = deadlineIn(run.timeoutMs);
  pollfd streams[2] = {{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
  std::string* targets[2] = {&result.output, &result.errors};
  int open = 2;
  bool stalled = run.stallAfter.empty();
  while (open > 0 && millisecondsLeft(deadline) > 0) {
    if (::poll(streams, 2, millisecondsLeft(deadline)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      if (!drainInto(streams[i].fd, *targets[i])) {
        ::close(streams[i].fd);
        streams[i].fd = -1;
        --open;
      }
    }
    if (heldInput >= 0 && result.output.find(run.holdInputUntil) != std::string::npos) {
      if (run.whileHeld) run.whileHeld(pid);
      ::close(heldInput);
      heldInput = -1;
    }
    if (!stalled && result.output.find(run.stallAfter) != std::string::npos) {
      stalled = true;
      ::poll(nullptr, 0, run.stallMs);
      if (run.signalAfterStall != 0) ::kill(pid, run.signalAfterStall);
    }
  }
  if (heldInput >= 0) ::close(heldInput);
  result.status = reapBy(pid, deadline);
  for (pollfd& stream : streams) {
    if (stream.fd >= 0) ::close(stream.fd);
  }
  return result;
}

}  // namespace lumvane
