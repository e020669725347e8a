#include "host/win32/signal_watch.h"

#include <windows.h>

#include <atomic>
#include <csignal>

#include "host/win32/win32_console_keys.h"

namespace lumvane {

namespace {

// On Windows the requests to end come as console control events, not signals. Each is noted as the
// signal that stands for it on POSIX hosts.
int signalFor(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return SIGINT;
    case CTRL_BREAK_EVENT:
      return SIGBREAK;
    default:  // the console closed, the user logged off, the system shuts down
      return SIGTERM;
  }
}

// As on POSIX hosts: a second request within this time is the first one sent twice; one later
// finds the run stuck and ends it.
constexpr ULONGLONG kRepeatWindowMs = 500;
// After a close, logoff or shutdown event Windows ends the process as soon as the handler returns,
// so the handler waits, this long at most, for the run to finish its line and close its files.
constexpr DWORD kClosingGraceMs = 4000;
// What the default handler of every console event ends the process with.
constexpr UINT kEndedByEvent = static_cast<UINT>(STATUS_CONTROL_C_EXIT);

std::atomic<int> gNoted{0};
std::atomic<ULONGLONG> gNotedAt{0};
TerminalMode* gTerminal = nullptr;

// Runs on a thread of its own that Windows starts for each event.
BOOL WINAPI onConsoleEvent(DWORD event) {
  // While the keys are read from the console, Ctrl+Break is a key of the dialogue's, as Ctrl+C is.
  if ((event == CTRL_BREAK_EVENT || event == CTRL_C_EVENT) && deliverBreakKey()) return TRUE;
  const ULONGLONG now = ::GetTickCount64();
  int expected = 0;
  if (gNoted.compare_exchange_strong(expected, signalFor(event))) {
    gNotedAt = now;
  } else if (now - gNotedAt >= kRepeatWindowMs) {
    if (gTerminal != nullptr) gTerminal->leave();
    ::ExitProcess(kEndedByEvent);
  }
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    ::Sleep(kClosingGraceMs);
    // The run did not finish in time: the console is given back before Windows ends the process.
    if (gTerminal != nullptr) gTerminal->leave();
  }
  return TRUE;
}

}  // namespace

SignalWatch::SignalWatch(TerminalMode& terminal) : terminal_(terminal) {
  gTerminal = &terminal_;
  gNoted = 0;
  ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

SignalWatch::~SignalWatch() noexcept {
  ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  gNoted = 0;
  gTerminal = nullptr;
}

bool SignalWatch::pending() const noexcept { return gNoted != 0; }

void SignalWatch::raiseAgain() const noexcept {
  terminal_.leave();
  // The default handler's ending: the status that a console program stopped by Ctrl+C ends with.
  ::ExitProcess(kEndedByEvent);
}

}  // namespace lumvane
