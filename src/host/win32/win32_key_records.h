/// Turns the Windows console's key records into the keys of a PC keyboard, as on every other host.
#pragma once

#include <windows.h>

#include <deque>
#include <string>

#include "console/console.h"

namespace lumvane {

/// A key that gives a character is that character in UTF-8, Esc the character 27; a key without
/// one is the character 0 and its PC scan code, as a terminal's keys are decoded (F11 and F12
/// take the codes 133 and 134 that the PC's keyboard services give them). Shift, Ctrl, Alt and the
/// lock keys alone give nothing, and nor do the number pad's keys with Alt held, nor a key that
/// wine could not name (scan code 0).
class Win32KeyRecords {
 public:
  /// Appends the keys of one record to `keys`: a key pressed gives its key once for each repeat; a
  /// key let go gives nothing, except Alt let go after a character typed on the number pad with it
  /// held, which gives that character. The two halves of a character beyond U+FFFF come in two
  /// records and make one key; a half alone is U+FFFD.
  void add(const KEY_EVENT_RECORD& record, std::deque<Key>& keys);

 private:
  void addCharacter(char16_t unit, int repeats, std::deque<Key>& keys);

  char16_t highSurrogate_ = 0;
};

/// The bytes a terminal sends for `key`, which KeyDecoder reads back as `key`: a character as it
/// is, a scan code as the escape sequence of its key. Empty for a scan code that no terminal sends
/// a sequence for, which the keyboard then leaves out, as a terminal's reader does.
std::string terminalBytesOf(const Key& key);

}  // namespace lumvane
