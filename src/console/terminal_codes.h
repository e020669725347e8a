/// The terminal control sequences the program sends, each named once with its meaning.
#pragma once

#include <string_view>

namespace lumvane {

namespace terminal_codes {

inline constexpr std::string_view kEnterAlternateScreen =
    "\x1b[?1049h";  // save cursor, switch to a blank screen
inline constexpr std::string_view kLeaveAlternateScreen =
    "\x1b[?1049l";                                               // back to the saved screen and cursor
inline constexpr std::string_view kClearScreen = "\x1b[2J";      // erase the whole screen
inline constexpr std::string_view kCursorHome = "\x1b[H";        // cursor to row 1, column 1
inline constexpr std::string_view kResetAttributes = "\x1b[0m";  // default colours and attributes
inline constexpr std::string_view kShowCursor = "\x1b[?25h";     // make the cursor visible
inline constexpr std::string_view kEraseBelow = "\x1b[J";  // erase from the cursor to the end of the screen
inline constexpr std::string_view kLineEnd = "\r\n";  // to the start of the next row, scrolling at the bottom
inline constexpr std::string_view kBeep = "\a";       // the bell

/// "ESC [ n ; ... m" sets colours (SGR); these are the parameters of the foreground colour; the PC palette's
/// 16 colours in PC order.
inline constexpr int kForegroundSgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
/// SGR parameter of the black background.
inline constexpr int kBlackBackgroundSgr = 40;
inline constexpr std::string_view kSgrStart = "\x1b[";
inline constexpr char kSgrEnd = 'm';
/// "ESC [ n A/B/C": cursor up, down, right by n.
inline constexpr char kCursorUp = 'A';
inline constexpr char kCursorDown = 'B';
inline constexpr char kCursorRight = 'C';

}  // namespace terminal_codes

}  // namespace lumvane
