#include "testing/dialogue_check.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>
#include <unordered_map>

#include "console/key_decoder.h"
#include "console/line_echo.h"
#include "console/line_editor.h"
#include "console/text_console.h"
#include "testing/fake_terminal_mode.h"
#include "testing/plain_line.h"
#include "testing/scripted_keyboard.h"
#include "testing/string_sink.h"
#include "text/char_width.h"
#include "text/utf8_char.h"

namespace lumvane {

namespace {

constexpr std::size_t kMaxWidth = 96;
constexpr std::size_t kShortLimit = 12;

struct Placed {
  std::size_t start;
  std::size_t cell;
  std::size_t cells;
  std::string shown;
};

// The glyphs of `line` where the screen must show them, from the rules alone.
std::vector<Placed> expectedGlyphs(std::string_view line, std::size_t width, std::size_t startCell) {
  std::vector<Placed> glyphs;
  for (std::size_t at = 0; at < line.size();) {
    const Utf8Char character = decodeUtf8(line.substr(at));
    const std::string bytes(line.substr(at, character.size));
    const int cells = character.valid ? charWidth(character.codePoint) : kUnprintable;
    if (cells == 0 && !glyphs.empty()) {
      glyphs.back().shown += bytes;
    } else if (cells == 0) {
      glyphs.push_back(Placed{at, 0, 1, " " + bytes});
    } else if (cells == kUnprintable) {
      glyphs.push_back(Placed{at, 0, 1, "?"});
    } else {
      glyphs.push_back(Placed{at, 0, static_cast<std::size_t>(cells), bytes});
    }
    at += character.size;
  }
  std::size_t cell = startCell;
  for (Placed& glyph : glyphs) {
    if (glyph.cells > width) {
      glyph.shown = "?";
      glyph.cells = 1;
    }
    if (cell % width + glyph.cells > width) cell += width - cell % width;
    glyph.cell = cell;
    cell += glyph.cells;
  }
  return glyphs;
}

std::string cellName(std::size_t cell, std::size_t width) {
  return "row " + std::to_string(cell / width) + " column " + std::to_string(cell % width);
}

std::string promptBytes(std::size_t length, std::size_t width) {
  // As the console writes a prompt: broken at each full row, and a full last row ended.
  std::string bytes;
  std::size_t column = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (column == width) {
      bytes += "\r\n";
      column = 0;
    }
    bytes += 'P';
    ++column;
  }
  if (column == width) bytes += "\r\n";
  return bytes;
}

// Rows enough for the prompt and the longest line, the row after it and one more: a line's cells are
// never more than its bytes. On a screen too short the rows would scroll away, out of reach of the
// moves up with which the echo draws a line again.
std::size_t rowsFor(const DialogueSetUp& setUp, std::size_t rowWidth) {
  return (setUp.promptLength + setUp.maxLength) / rowWidth + 3;
}

// The cells that the terminal gives a character, as it shows it after an "x".
int terminalWidth(std::string_view character) {
  static ScreenModel probe(8, 1);
  probe.feed("\r\x1b[Kx" + std::string(character));
  return probe.cursor().column - 1;
}

bool terminalSizesAlike(const Utf8Char& character, std::string_view bytes) {
  static std::unordered_map<char32_t, bool> alike;
  const auto known = alike.find(character.codePoint);
  if (known != alike.end()) return known->second;
  const int width = charWidth(character.codePoint);
  const bool same = width == kUnprintable || terminalWidth(bytes.substr(0, character.size)) == width;
  alike.emplace(character.codePoint, same);
  return same;
}

// The cells of a whole character for the plain line: the terminal's, but for the characters that
// the program never sends and shows as one "?", which are its own choice.
int terminalCellsOf(std::string_view character) {
  static std::unordered_map<std::string, int> known;
  const std::string key(character);
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  const int cells =
      charWidth(decodeUtf8(character).codePoint) == kUnprintable ? -1 : terminalWidth(character);
  known.emplace(key, cells);
  return cells;
}

constexpr std::string_view kMarks[] = {"", "", "\xcc\x81", "\xe2\x83\x90", "\xf0\x9d\x85\xa7"};
constexpr std::string_view kNarrow[] = {"", "", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x90\x90\x80"};
constexpr std::string_view kWide[] = {"", "", "", "\xe6\xbc\xa2", "\xf0\xa0\x80\x80"};

// Characters of each length that the terminal sizes as `width` cells, and whose width every
// Unicode version agrees on: e acute, the euro sign and a letter of Deseret; three marks; two
// ideographs. A program that sizes one of them otherwise is wrong.
std::string_view standIn(std::size_t length, int width) {
  if (length > 4 || width < 0 || width > 2) return "";
  return width == 0 ? kMarks[length] : width == 1 ? kNarrow[length] : kWide[length];
}

bool isStandIn(std::string_view character) {
  for (const auto* kind : {kMarks, kNarrow, kWide}) {
    for (std::size_t length = 2; length <= 4; ++length) {
      if (!kind[length].empty() && kind[length] == character) return true;
    }
  }
  return false;
}

// Bytes typed apart can make a character that the terminal sizes otherwise in the line itself.
bool terminalSizesAllAlike(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char character = decodeUtf8(text.substr(at));
    if (character.valid && character.codePoint >= 0x80 && !isStandIn(text.substr(at, character.size)) &&
        !terminalSizesAlike(character, text.substr(at)))
      return false;
    at += character.size;
  }
  return true;
}

// A row of one cell cannot hold a wide character, and libvterm, given one there, writes through a
// null pointer: the echo must show such a character as "?" and never send it.
bool sendsAWideCharacter(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Char character = decodeUtf8(bytes.substr(at));
    if (character.valid && character.codePoint >= 0x80 && charWidth(character.codePoint) != kUnprintable &&
        terminalCellsOf(bytes.substr(at, character.size)) == 2)
      return true;
    at += character.size;
  }
  return false;
}

// The keys with each character that the terminal sizes otherwise than the program put in the place
// of a stand-in of the same length and of the terminal's width, byte for byte, so that the reads
// are cut where they were.
DialogueSetUp typedAlike(const DialogueSetUp& setUp) {
  std::string keys;
  for (const std::string& read : setUp.reads) keys += read;
  for (std::size_t at = 0; at < keys.size();) {
    const Utf8Char character = decodeUtf8(std::string_view(keys).substr(at));
    if (character.valid && character.codePoint >= 0x80 &&
        !terminalSizesAlike(character, std::string_view(keys).substr(at))) {
      const std::string_view standing =
          standIn(character.size, terminalWidth(std::string_view(keys).substr(at, character.size)));
      keys.replace(at, character.size,
                   standing.empty() ? std::string(character.size, '?') : std::string(standing));
    }
    at += character.size;
  }
  DialogueSetUp alike = setUp;
  std::size_t at = 0;
  for (std::string& read : alike.reads) {
    read = keys.substr(at, read.size());
    at += read.size();
  }
  return alike;
}

// A cell holds a character and at most ScreenModel::kMarksKept marks.
std::string_view keptInACell(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > 1 + ScreenModel::kMarksKept) {
      return text.substr(0, i);
    }
  }
  return text;
}

// A cell as a report shows it: " " when blank, "" for the right half of a wide character.
std::string shownIn(const ScreenModel::Cell& cell) {
  if (cell.width == 0) return "";
  return cell.character.empty() ? " " : cell.character;
}

bool cellHolds(const ScreenModel::Cell& cell, std::string_view text) {
  if (text.empty()) return cell.width == 0;
  if (cell.width == 0) return false;
  if (text == " ") return cell.character.empty() || cell.character == " ";
  return cell.character == keptInACell(text);
}

// The reads of a set-up, in order; a late read is not there yet for a timed wait.
ScriptedKeyboard keyboardOf(const DialogueSetUp& setUp) {
  ScriptedKeyboard keyboard;
  for (std::size_t read = 0; read < setUp.reads.size(); ++read) {
    if (setUp.late[read]) keyboard.pause();
    keyboard.type(setUp.reads[read]);
  }
  return keyboard;
}

struct TypedOutcome {
  std::string text;
  LineEnd end = LineEnd::kEndOfInput;
  std::size_t beeps = 0;
  bool checked = true;  // false once the line held a character that the terminal sizes otherwise
};

std::string endName(LineEnd end) {
  switch (end) {
    case LineEnd::kEnter:
      return "Enter";
    case LineEnd::kBreak:
      return "Break";
    case LineEnd::kEndOfInput:
      return "the end of input";
    case LineEnd::kTooLong:
      return "too long";
  }
  return "?";
}

// The keys through the decoder and the editor, as the console's readLine takes them, with the
// screen checked after each.
std::string typeKeyByKey(const DialogueSetUp& setUp, TypedOutcome& outcome) {
  const std::size_t width = setUp.width;
  ScreenModel screen = dialogueScreen(width, rowsFor(setUp, width));
  screen.feed(promptBytes(setUp.promptLength, width));
  const std::size_t startCell = static_cast<std::size_t>(screen.cursor().row - 1) * width +
                                static_cast<std::size_t>(screen.cursor().column);
  LineEditor editor(setUp.maxLength);
  LineEcho echo(width, startCell % width);
  KeyDecoder decoder;
  // What the editor must hold after every key, read from the same bytes at the same times.
  PlainLine plain(setUp.maxLength, terminalCellsOf);
  std::deque<Key> keys;
  std::size_t next = 0;
  std::size_t fills = 0;
  std::set<std::size_t> fillsWithRefusals;
  std::string bytes;
  std::string checkedText;
  std::size_t checkedCursor = SIZE_MAX;
  const auto showAndCheck = [&](const std::string& after) {
    bytes.clear();
    echo.show(editor.text(), editor.cursor(), bytes);
    // Decided before the terminal model sees the echo: a character that libvterm takes as wide
    // where the program takes it as narrow makes libvterm write through a null pointer on a row
    // too narrow for it.
    if (!terminalSizesAllAlike(editor.text())) {
      outcome.checked = false;
      return std::string();
    }
    std::string failure = plain.differenceFrom(
        PlainLine::Editor{editor.text(), editor.cursor(), editor.cursorCells(), editor.refusals()});
    if (failure.empty() && width < 2 && sendsAWideCharacter(bytes)) {
      failure = "the echo sends a wide character to rows of one cell";
    }
    if (!failure.empty()) return failure + " (" + after + ")";
    screen.feed(bytes);
    // Nothing sent and nothing changed: the screen is the one already checked.
    if (bytes.empty() && editor.text() == checkedText && editor.cursor() == checkedCursor)
      return std::string();
    checkedText = editor.text();
    checkedCursor = editor.cursor();
    failure = checkLineOnScreen(screen, width, startCell, editor.text(), editor.cursor(), CursorAt::kCursor);
    if (failure.empty() && editor.text().size() > setUp.maxLength) failure = "the line is over its limit";
    return failure.empty() ? failure : failure + " (" + after + ")";
  };
  for (std::size_t keyCount = 0;; ++keyCount) {
    if (keys.empty()) {
      if (plain.hasKey()) return "the plain line reads a key that the key decoder does not give";
      if (next == setUp.reads.size()) break;
      ++fills;
      plain.feed(setUp.reads[next]);
      decoder.feed(setUp.reads[next++], keys);
      while (decoder.pending() || plain.waiting()) {
        if (next < setUp.reads.size() && !setUp.late[next]) {
          plain.feed(setUp.reads[next]);
          decoder.feed(setUp.reads[next++], keys);
        } else {
          plain.timeOut();
          decoder.timeOut(keys);
        }
      }
      if (keys.empty()) continue;
    }
    if (!plain.hasKey()) return "the key decoder gives a key that the plain line does not read";
    plain.applyKey();
    const Key key = keys.front();
    keys.pop_front();
    const bool lineFeed = key == "\n";
    const std::size_t refusals = editor.refusals();
    const LineEditor::Outcome result = lineFeed ? editor.flushPending() : editor.apply(key);
    if (editor.refusals() != refusals) fillsWithRefusals.insert(fills);
    const std::string failure = showAndCheck("after key " + std::to_string(keyCount));
    if (!failure.empty() || !outcome.checked) return failure;
    const PlainLine::End plainEnd = lineFeed || result == LineEditor::Outcome::kEnter ? PlainLine::End::kEnter
                                    : result == LineEditor::Outcome::kBreak           ? PlainLine::End::kBreak
                                                                                      : PlainLine::End::kNone;
    if (plain.end() != plainEnd) return "the editor and the plain line do not end the line alike";
    if (lineFeed || result == LineEditor::Outcome::kEnter || result == LineEditor::Outcome::kBreak) {
      outcome.end = result == LineEditor::Outcome::kBreak ? LineEnd::kBreak : LineEnd::kEnter;
      break;
    }
  }
  if (outcome.end == LineEnd::kEndOfInput) {
    const std::size_t refusals = editor.refusals();
    editor.flushPending();
    plain.endOfInput();
    // The console finds the end with a read of its own.
    if (editor.refusals() != refusals) fillsWithRefusals.insert(fills + 1);
    const std::string failure = showAndCheck("at the end of input");
    if (!failure.empty() || !outcome.checked) return failure;
  }
  bytes.clear();
  echo.moveToEnd(bytes);
  screen.feed(bytes);
  const std::string failure =
      checkLineOnScreen(screen, width, startCell, editor.text(), editor.cursor(), CursorAt::kEnd);
  if (!failure.empty()) return failure + " (after the line)";
  if (screen.beeps() != 0) return "the echo beeps";
  outcome.text = editor.text();
  outcome.beeps = fillsWithRefusals.size();
  return "";
}

// The same keys through the console's readLine, which must end with the same line.
std::string typeIntoConsole(const DialogueSetUp& setUp, const TypedOutcome& expected) {
  StringSink sink;
  ScriptedKeyboard keyboard = keyboardOf(setUp);
  FakeTerminalMode terminal(true, true, static_cast<int>(setUp.width));
  TextConsole console(sink, keyboard, terminal);
  console.setUp();
  console.write(std::string(setUp.promptLength, 'P'));
  const TypedLine line = console.readLine(setUp.maxLength);
  console.flush();
  if (line.text != expected.text) return "readLine gave another line than the editor holds";
  if (line.end != expected.end)
    return "readLine ended at " + endName(line.end) + ", not " + endName(expected.end);
  // The console's rows are no wider than its grid, however wide the terminal is.
  const std::size_t rowWidth = std::min(setUp.width, static_cast<std::size_t>(TextConsole::kGridColumns));
  ScreenModel screen = dialogueScreen(setUp.width, rowsFor(setUp, rowWidth));
  screen.feed(sink.bytes);
  // The prompt is broken at each full row and a full last row ended, so the line starts just after it.
  const std::size_t startCell = setUp.promptLength;
  const CursorAt at = line.end == LineEnd::kBreak ? CursorAt::kEnd : CursorAt::kNextRow;
  const std::string failure = checkLineOnScreen(screen, rowWidth, startCell, line.text, line.text.size(), at);
  if (!failure.empty()) return failure + " (after readLine)";
  if (static_cast<std::size_t>(screen.beeps()) != expected.beeps) {
    return std::to_string(screen.beeps()) + " beeps for " + std::to_string(expected.beeps) +
           " reads with a refused character";
  }
  return "";
}

}  // namespace

DialogueSetUp dialogueSetUpOf(const std::uint8_t* data, std::size_t size) {
  DialogueSetUp setUp;
  if (size < 4) return setUp;
  const std::size_t width = 1 + data[0] % kMaxWidth;
  const std::size_t prompts[] = {0,         1,
                                 2,         23,
                                 32,        width - 1,
                                 width,     width + 1,
                                 2 * width, 2 * width + 1,
                                 79,        80,
                                 width / 2, 3 * width - 1,
                                 5,         100};
  setUp.width = width;
  setUp.promptLength = prompts[data[1] & 15];
  setUp.maxLength = (data[1] & 16) != 0 ? kShortLimit : 255;
  const std::size_t longest = 1 + data[2] % 64;
  std::size_t i = 4;
  for (std::size_t read = 0; i < size; ++read) {
    // Reads of several lengths up to the longest, so that keys and sequences are cut at many places.
    const std::size_t length = 1 + (read * 7 + data[2]) % longest;
    const std::size_t count = length < size - i ? length : size - i;
    setUp.reads.emplace_back(data + i, data + i + count);
    setUp.late.push_back(((data[3] >> (read % 8)) & 1) != 0);
    i += count;
  }
  return setUp;
}

ScreenModel dialogueScreen(std::size_t width, std::size_t rows) {
  ScreenModel screen(static_cast<int>(width), static_cast<int>(1 + rows));
  screen.feed(std::string(width, '#') + "\r\n");
  return screen;
}

std::string checkLineOnScreen(const ScreenModel& screen, std::size_t rowWidth, std::size_t startCell,
                              std::string_view line, std::size_t cursor, CursorAt at) {
  if (!screen.faults().empty()) return screen.faults().front();
  const std::size_t width = static_cast<std::size_t>(screen.width());
  if (rowWidth == 0 || rowWidth > width) return "rows wider than the screen";
  // What each cell must hold, by its place on the screen; every other cell must be blank. A glyph
  // is named by its index, the prompt by kPrompt and the row above it by kAbove.
  constexpr std::size_t kBlank = SIZE_MAX;
  constexpr std::size_t kPrompt = SIZE_MAX - 1;
  constexpr std::size_t kAbove = SIZE_MAX - 2;
  struct Wanted {
    std::string_view text = " ";
    std::size_t glyph = kBlank;
  };
  const std::vector<Placed> glyphs = expectedGlyphs(line, rowWidth, startCell);
  const std::size_t end = glyphs.empty() ? startCell : glyphs.back().cell + glyphs.back().cells;
  const auto placeOf = [&](std::size_t cell) { return (1 + cell / rowWidth) * width + cell % rowWidth; };
  std::vector<Wanted> wanted(placeOf(end) + 1);
  for (std::size_t cell = 0; cell < width; ++cell) wanted[cell] = Wanted{"#", kAbove};
  for (std::size_t cell = 0; cell < startCell; ++cell) wanted[placeOf(cell)] = Wanted{"P", kPrompt};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    wanted[placeOf(glyphs[i].cell)] = Wanted{glyphs[i].shown, i};
    if (glyphs[i].cells == 2) wanted[placeOf(glyphs[i].cell + 1)] = Wanted{"", i};
  }
  const std::size_t places = static_cast<std::size_t>(screen.rowCount()) * width;
  const Wanted blank;
  for (std::size_t place = 0; place < std::max(wanted.size(), places); ++place) {
    const Wanted& want = place < wanted.size() ? wanted[place] : blank;
    const ScreenModel::Cell cell =
        screen.cell(static_cast<int>(place / width), static_cast<int>(place % width));
    if (cellHolds(cell, want.text)) continue;
    const std::string where = cellName(place, width);
    const std::string shown = "\"" + shownIn(cell) + "\"";
    if (want.glyph == kBlank) return "something is left over at " + where + ": " + shown;
    std::string what = "the prompt";
    if (want.glyph == kAbove) {
      what = "the row above the prompt";
    } else if (want.glyph != kPrompt) {
      const std::string byte = "byte " + std::to_string(glyphs[want.glyph].start);
      what = want.text.empty() ? "the right half of " + byte : byte + " of the line";
    }
    return what + " should show as \"" + std::string(keptInACell(want.text)) + "\" at " + where +
           ", which holds " + shown;
  }
  std::size_t cursorCell = end;
  if (at == CursorAt::kCursor) {
    bool atGlyph = cursor == line.size();
    for (const Placed& glyph : glyphs) {
      if (glyph.start == cursor) {
        cursorCell = glyph.cell;
        atGlyph = true;
        break;
      }
    }
    if (!atGlyph) return "the editor's cursor stands inside a glyph";
  } else if (at == CursorAt::kNextRow && !(end > startCell && end % rowWidth == 0)) {
    cursorCell = (end / rowWidth + 1) * rowWidth;
  }
  if (screen.wrapPending()) return "the cursor waits for the terminal's wrap";
  const std::size_t cursorAt = placeOf(cursorCell);
  const ScreenModel::Position shownAt = screen.cursor();
  const std::size_t cursorShown =
      static_cast<std::size_t>(shownAt.row) * width + static_cast<std::size_t>(shownAt.column);
  if (cursorShown != cursorAt) {
    return "the cursor stands at " + cellName(cursorShown, width) + ", not at " + cellName(cursorAt, width);
  }
  return "";
}

std::string checkDialogue(const DialogueSetUp& setUp) {
  const DialogueSetUp alike = typedAlike(setUp);
  TypedOutcome typed;
  const std::string failure = typeKeyByKey(alike, typed);
  if (!failure.empty() || !typed.checked) return failure;
  return typeIntoConsole(alike, typed);
}

std::string dialogueCheck(const std::uint8_t* data, std::size_t size) {
  return checkDialogue(dialogueSetUpOf(data, size));
}

}  // namespace lumvane
