/// Runs the built lumvane as a child with a deadline, on a pseudo-terminal or on pipes, in a folder of the
/// test's.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

/// How a child ended.
struct ChildStatus {
  bool timedOut = false;  ///< still running at the deadline, then killed
  bool exited = false;
  int exitCode = -1;
  int signal = 0;  ///< the signal that ended it, when it did not exit

  bool exitedWith(int code) const { return !timedOut && exited && exitCode == code; }
  bool killedBy(int signalNumber) const { return !timedOut && !exited && signal == signalNumber; }
};
std::ostream& operator<<(std::ostream& os, const ChildStatus& status);

/// True when the program under test (built with the tests) runs under AddressSanitizer, whose runtime
/// takes descriptors and the fault signals for itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

/// Waits short enough that a broken run fails fast, long enough for a loaded machine.
constexpr int kWaitMs = 3000;

struct PtyOptions {
  unsigned short columns = 80;
  unsigned short rows = 30;
  std::string term = "xterm-256color";
  std::string directory = ".";
  /// Standard input from /dev/null, the output still the terminal.
  bool inputFromNull = false;
  /// A command that starts the program, such as a tracer with its options; the program's path follows it.
  std::vector<std::string> launcher;
  /// The program and its arguments; empty runs the built lumvane.
  std::vector<std::string> program;
  /// The terminal non-blocking (O_NONBLOCK), as another program may leave it.
  bool nonBlocking = false;
  /// The program in a process group of its own, the terminal's foreground, under a stand-in for a
  /// job-control shell that stays in the session: so SIGTSTP stops it as it stops a shell's job, and
  /// `foreground` and `background` continue it as `fg` and `bg` do.
  bool jobControl = false;
  /// False: the program leads a session of its own that has no controlling terminal, as under
  /// `setsid`; the pseudo-terminal is only its standard streams, so no job control and no hang-up
  /// signal reach it through the terminal. Not with `jobControl`.
  bool controllingTerminal = true;
};

/// The program on a pseudo-terminal of its own: keys in, the screen stream out, the terminal's settings
/// read from the terminal side before the start and after the end. The child never outlives it.
class PtySession {
 public:
  explicit PtySession(const PtyOptions& options = PtyOptions());
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view keys);

  /// Reads until `text` shows up after the previous match; true when it did within `timeoutMs`.
  bool waitFor(std::string_view text, int timeoutMs = kWaitMs);
  /// Reads for `milliseconds`; true when nothing came in that time.
  bool staysQuiet(int milliseconds);

  /// Waits up to `milliseconds` for the child to end, reading what it writes; true when it has ended.
  bool endsWithin(int milliseconds);
  /// Waits for the child to end, reading what it writes; kills it at the deadline.
  ChildStatus waitExit(int timeoutMs = kWaitMs);
  bool running() const { return pid_ > 0; }

  void sendSignal(int signalNumber);
  /// Closes the terminal's controlling side: the child's terminal hangs up.
  void closeMaster();
  /// Gives the terminal a new size, as a window that is resized does; the system tells the program by
  /// SIGWINCH, and nothing else is sent.
  void resize(unsigned short columns, unsigned short rows);

  /// Suspends the terminal's output, as XOFF or Scroll Lock does (tcflow): what the program writes
  /// waits, and a blocking write blocks, until `resumeOutput`.
  void suspendOutput();
  void resumeOutput();

  /// Waits, reading, until the program is stopped, and reads what it wrote before; true when it
  /// stopped within `timeoutMs`.
  bool waitStopped(int timeoutMs = kWaitMs);
  /// The program's state letter as the system shows it (R, S, T, ...); 0 once it is gone.
  char programState() const;
  /// With job control, after a stop: the shell takes the terminal and puts its own settings back, as
  /// an interactive shell does when its job stops, and writes `notice` to the screen (read back here).
  void shellTakesTerminal(std::string_view notice);
  /// With job control: `fg`, the program's group made the foreground and continued.
  void foreground();
  /// With job control: `bg`, the program continued with the shell still in the foreground.
  void background();

  /// Everything the child has written so far.
  const std::string& output() const { return output_; }
  /// The settings the terminal had before the child started.
  const termios& settingsBefore() const { return before_; }
  /// The terminal's settings now, read from its own side.
  termios settingsNow() const;

 private:
  // Reads what is waiting, waiting at most `timeoutMs` for the first byte; false when nothing came.
  bool readSome(int timeoutMs);
  void reap(ChildStatus& status, int options);
  void tellShell(char command);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  // With job control, pid_ is the shell's, which ends as the program does; these are the program's
  // and the end of the shell's command pipe.
  pid_t program_ = -1;
  int shellCommands_ = -1;
  int shellReplies_ = -1;
  termios before_{};
  std::string output_;
  std::size_t matched_ = 0;
  ChildStatus status_;
};

/// True when the fields that a program may change are all the same.
bool sameSettings(const termios& a, const termios& b);
/// The fields of `settings` as text, for failure messages.
std::string describeSettings(const termios& settings);

/// A run in stream mode: `input` written into a pipe that then ends, the output collected from pipes.
struct PipedRun {
  /// The program and its arguments; empty runs the built lumvane without arguments.
  std::vector<std::string> command;
  std::string input;
  std::string directory = ".";
  /// A command that starts the program, such as a tracer with its options; the program's path follows it.
  std::vector<std::string> launcher;
  /// The child's whole environment; without it the child gets the test's own.
  std::optional<std::vector<std::string>> environment;
  /// When set, the input ends only once the output shows this text, and `whileHeld` is called then
  /// with the child's process id: a way to look at a run that still lives, waiting for a key.
  std::string holdInputUntil;
  std::function<void(pid_t)> whileHeld;
  /// Limits set in the child before the start; 0 leaves a limit as it is.
  rlim_t openFileLimit = 0;
  rlim_t fileSizeLimit = 0;
  int timeoutMs = kWaitMs;
  /// Standard input and output non-blocking (O_NONBLOCK), as another program may leave them.
  bool nonBlocking = false;
  /// The output pipe's capacity in bytes; 0 leaves it as it is. A small one makes the child wait for its
  /// reader.
  int outputPipeSize = 0;
  /// Once the output holds `stallAfter`, reading stops for `stallMs`, so that the child is left waiting on
  /// a full pipe, and then `signalAfterStall` (unless 0) is sent to it.
  std::string stallAfter;
  int stallMs = 0;
  int signalAfterStall = 0;
};

struct PipedResult {
  std::string output;
  std::string errors;
  ChildStatus status;
};

PipedResult runPiped(const PipedRun& run);

}  // namespace lumvane
