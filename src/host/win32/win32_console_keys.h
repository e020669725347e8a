/// The keys typed at the Windows console, read as input records, as the bytes a terminal would send.
#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <string>

#include "host/win32/win32_key_records.h"
#include "io/byte_source.h"

namespace lumvane {

class StopSignal;
class Win32ConsoleMode;

/// Each key becomes the bytes of terminalBytesOf, so that the text console reads them as it reads a
/// terminal's. Esc is known here to be the key itself: the read after it, the one that waits briefly
/// for the rest of a sequence, is answered at once with nothing. Ctrl+Break typed at the console
/// (and Ctrl+C where the console reports it as an event all the same, as wine does) comes as the
/// key Ctrl+C while one of these reads the console. A window size event is told to `mode`, and
/// ends a wait without a time limit with nothing, after the keys typed before it and before those
/// typed after it, so that the screen follows the new size in between. With
/// `signals`, a request to end the run ends a wait: a timed one returns, one without a limit throws
/// ReadInterrupted.
class Win32ConsoleKeys : public ByteSource {
 public:
  Win32ConsoleKeys(Win32ConsoleMode& mode, const StopSignal* signals = nullptr);
  ~Win32ConsoleKeys() noexcept override;
  Win32ConsoleKeys(const Win32ConsoleKeys&) = delete;
  Win32ConsoleKeys& operator=(const Win32ConsoleKeys&) = delete;

  std::size_t readSome(char* buffer, std::size_t capacity, int timeoutMs) override;
  /// Once the console cannot be read any more (it has gone).
  bool ended() const override { return ended_; }

 private:
  /// Takes the records waiting, up to a window size event.
  void takeRecords();
  std::size_t handOut(char* buffer, std::size_t capacity);

  Win32ConsoleMode& mode_;
  const StopSignal* signals_;
  Win32KeyRecords records_;
  std::deque<INPUT_RECORD> pending_;  // read from the console, not yet taken
  std::deque<Key> keys_;
  bool wakeDue_ = false;
  bool escapeGiven_ = false;
  bool ended_ = false;
};

/// Called for a Ctrl+Break or Ctrl+C event, from the thread Windows starts for it: true when a
/// Win32ConsoleKeys reads the console and takes it as the key Ctrl+C, false when none does and the
/// event is a request to end the run.
bool deliverBreakKey() noexcept;

}  // namespace lumvane
