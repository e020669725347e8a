/*
 * Plays a program's output bytes into libvterm and answers questions about the resulting screen,
 * so that a test can judge what a user would see. Each feed passes first through a UTF-8 check and
 * then into the terminal, whose callbacks save rows that scroll off the top, count bells and add
 * to one shared list of faults. Rows are numbered from the oldest scrolled one, so the view starts
 * at the number of saved rows and a row keeps its number as the screen scrolls. The same callbacks
 * follow the cursor, character by character, to notice text that the terminal wrapped by itself.
 * Without libvterm the constructor throws and the other members are stubs, so availability has to
 * be asked first.
 */
#include "testing/screen_model.h"

#include <stdexcept>
#include <utility>

#include "tables/hex_digits.h"

#if LUMVANE_HAVE_VTERM

#include <vterm.h>

#include <cstdint>

#endif

namespace lumvane {

#if LUMVANE_HAVE_VTERM

namespace {

// Encodes one code point by its size, without checking it. For example 0x20AC takes the three-byte
// branch and gives E2 82 AC.
void appendUtf8(std::string& text, std::uint32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The terminal numbers its 16 colours as SGR does (bit 0 red, bit 2 blue); the PC palette swaps the two.
int pcColor(const VTermColor& color) {
  // The default colour is asked for first, because libvterm keeps that as a flag beside the
  // colour's value, and an indexed colour may carry it too.
  if (VTERM_COLOR_IS_DEFAULT_FG(&color)) return ScreenModel::kDefaultColor;
  if (!VTERM_COLOR_IS_INDEXED(&color) || color.indexed.idx > 15) return ScreenModel::kOtherColor;
  const int sgr = color.indexed.idx;
  // Bits 1 and 3 stay, bits 0 and 2 change places: 1 becomes 4, 4 becomes 1, and 11 (binary 1011)
  // becomes 14 (binary 1110).
  return (sgr & 0b1010) | ((sgr & 1) << 2) | ((sgr & 4) >> 2);
}

// The right half of a wide character holds this in place of a character.
constexpr std::uint32_t kWideRightHalf = 0xFFFFFFFF;

ScreenModel::Cell cellOf(const VTermScreenCell& cell) {
  ScreenModel::Cell result;
  result.color = pcColor(cell.fg);
  // This has to come before the loop below, which would otherwise encode the marker as if it were
  // a character. Width 0 lets `written` skip the cell.
  if (cell.chars[0] == kWideRightHalf) {
    result.width = 0;
    return result;
  }
  result.width = cell.width > 1 ? cell.width : 1;
  // The list ends at the first 0, or at the array's end when the cell is full. An erased cell has
  // 0 at once, so its `character` stays empty, which sets it apart from a written space.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    appendUtf8(result.character, cell.chars[i]);
  return result;
}

static_assert(ScreenModel::kMarksKept + 1 == VTERM_MAX_CHARS_PER_CELL,
              "a cell keeps its character and the marks");

std::string hexByte(unsigned char byte) { return std::string{upperHexDigit(byte >> 4), upperHexDigit(byte)}; }

// The bytes sent, taken as UTF-8 as they arrive: a character may be cut between two feeds. The
// terminal shows a byte that is no UTF-8 as a replacement character and acts on a C1 control of
// its own, where other terminals show or do something else; DEL they all drop.
class Utf8Check {
 public:
  // State lasts from call to call, so a character cut at the end of `bytes` is not a fault yet; it
  // becomes one when a byte that does not continue it arrives.
  void check(std::string_view bytes, std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (need_ > 0 && (byte & 0xC0) == 0x80) {
        code_ = (code_ << 6) | (byte & 0x3F);
        if (--need_ == 0) finish(faults);
        continue;
      }
      // The sequence broke off. Its lead byte is reported, and the current byte is then examined
      // afresh: in E2 82 41 the fault names E2, and 41 counts as plain ASCII.
      if (need_ > 0) {
        faults.push_back("byte " + hexByte(lead_) + " is no UTF-8");
        need_ = 0;
      }
      if (byte == 0x7F) faults.push_back("a DEL byte");
      if (byte < 0x80) continue;
      lead_ = byte;
      // C0 and C1 could only begin overlong forms and F5 upwards only codes above 10FFFF, so they
      // fall to the last branch, as does a continuation byte with no lead before it.
      if (byte >= 0xC2 && byte <= 0xDF) {
        need_ = 1;
        code_ = byte & 0x1F;
      } else if (byte >= 0xE0 && byte <= 0xEF) {
        need_ = 2;
        code_ = byte & 0x0F;
      } else if (byte >= 0xF0 && byte <= 0xF4) {
        need_ = 3;
        code_ = byte & 0x07;
      } else {
        faults.push_back("byte " + hexByte(byte) + " is no UTF-8");
      }
    }
  }

 private:
  // Judges the finished code, which the lead byte's range alone cannot settle. E0 80 80 gives 0,
  // below the 0x800 that three bytes must reach, so it is overlong; ED A0 80 gives the surrogate
  // D800. C2 85 is well formed but gives 0x85, a C1 control.
  void finish(std::vector<std::string>& faults) {
    const std::uint32_t least = lead_ >= 0xF0 ? 0x10000 : lead_ >= 0xE0 ? 0x800 : 0x80;
    if (code_ < least || code_ > 0x10FFFF || (code_ >= 0xD800 && code_ <= 0xDFFF)) {
      faults.push_back("byte " + hexByte(lead_) + " is no UTF-8");
    } else if (code_ < 0xA0) {
      faults.push_back("C1 control U+00" + hexByte(static_cast<unsigned char>(code_)) +
                       " sent as a character");
    }
  }

  // Continuation bytes still awaited; `code_` and `lead_` matter only while this is above 0 or in
  // the `finish` that follows.
  int need_ = 0;
  std::uint32_t code_ = 0;
  unsigned char lead_ = 0;
};

// Leader "?", argument 25 and command "h" give "ESC [?25 h". A missing argument leaves its place
// empty between the semicolons.
std::string describeSequence(const char* leader, const long args[], int argcount, const char* intermed,
                             char command) {
  std::string text = "ESC [";
  if (leader != nullptr) text += leader;
  for (int i = 0; i < argcount; ++i) {
    if (i > 0) text += ';';
    if (!CSI_ARG_IS_MISSING(args[i])) text += std::to_string(CSI_ARG(args[i]));
  }
  if (intermed != nullptr) text += intermed;
  return text + ' ' + command;
}

}  // namespace

// Owns the libvterm instance and what its callbacks gather. The callbacks get `this` as their user
// pointer, so the object must stay at one address; it can be neither copied nor moved, and the
// model holds it by pointer.
struct ScreenModel::Terminal {
  Terminal(int width, int height) : vterm(vterm_new(height, width)) {
    if (vterm == nullptr) throw std::runtime_error("libvterm could not make a terminal");
    vterm_set_utf8(vterm, 1);
    screen = vterm_obtain_screen(vterm);
    state = vterm_obtain_state(vterm);
    // Static because libvterm keeps the pointer to the table and does not copy it.
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.damage = &Terminal::damaged;
      c.movecursor = &Terminal::cursorMoved;
      c.bell = &Terminal::rang;
      c.sb_pushline = &Terminal::scrolledAway;
      return c;
    }();
    static const VTermParserCallbacks unknown = [] {
      VTermParserCallbacks c{};
      c.control = &Terminal::unknownControl;
      c.csi = &Terminal::unknownSequence;
      c.osc = &Terminal::unknownString;
      c.dcs = &Terminal::unknownString;
      return c;
    }();
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_set_unrecognised_fallbacks(screen, &unknown, this);
    // Each cell written is told at once, which is how a wrap done by the terminal is seen.
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_CELL);
    vterm_screen_reset(screen, 1);
    // The reset can already run the callbacks, so the tracked position is set after it.
    cursorAt = VTermPos{0, 0};
    atEdge = false;
  }
  ~Terminal() { vterm_free(vterm); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int width() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm, &rows, &columns);
    return columns;
  }
  int height() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm, &rows, &columns);
    return rows;
  }

  // The cells of `row`, counted as ScreenModel counts rows.
  std::vector<Cell> cellsOf(int row) const {
    // With 5 rows scrolled away, row 3 comes from `scrolled` and row 7 is row 2 of the view. A row
    // outside both gives no cells.
    if (row < 0) return {};
    if (static_cast<std::size_t>(row) < scrolled.size()) return scrolled[static_cast<std::size_t>(row)];
    const int inView = row - static_cast<int>(scrolled.size());
    if (inView >= height()) return {};
    std::vector<Cell> cells;
    for (int column = 0; column < width(); ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{inView, column}, &cell);
      cells.push_back(cellOf(cell));
    }
    return cells;
  }

  // A character that the terminal wraps itself lands somewhere other than where the cursor was
  // told to stand. Within one feed the cursor is told only at the end, so where it stands between
  // characters is worked out: just after the last one, or on it when it reached the right edge.
  static int damaged(VTermRect rect, void* user) {
    auto* self = static_cast<Terminal*>(user);
    const int width = rect.end_col - rect.start_col;
    // A written character damages one row, one or two columns wide. Larger areas come from erasing
    // or scrolling and say nothing about the cursor.
    if (rect.end_row - rect.start_row != 1 || width < 1 || width > 2) return 1;
    VTermScreenCell cell{};
    vterm_screen_get_cell(self->screen, VTermPos{rect.start_row, rect.start_col}, &cell);
    if (cell.chars[0] == 0) return 1;  // erased, not written
    const VTermPos at{rect.start_row, rect.start_col};
    // A mark joins the character before it, in that character's cell.
    const bool mark = same(at, self->lastWritten) && !same(at, self->cursorAt);
    // The test against `cursorAt` in `mark` keeps a plain overwrite, made after moving back onto
    // the last character, from counting as a mark.
    if (!mark && !same(at, self->cursorAt)) {
      self->faults.push_back("text ran past the right edge and the terminal wrapped it onto row " +
                             std::to_string(self->scrolled.size() + static_cast<std::size_t>(at.row)));
    }
    if (mark && self->movedSinceWrite) {
      self->faults.push_back("a combining mark sent after the cursor moved, which not every terminal joins");
    }
    self->movedSinceWrite = false;
    self->lastWritten = at;
    // On 80 columns, a character in column 10 leaves the cursor at 11. One in column 79 leaves it
    // at 79 with `atEdge` set, so a next character landing in column 0 of another row does not
    // match and is reported as wrapped.
    self->atEdge = rect.end_col >= self->width();
    self->cursorAt = self->atEdge ? at : VTermPos{at.row, rect.end_col};
    return 1;
  }

  static int cursorMoved(VTermPos position, VTermPos, int, void* user) {
    auto* self = static_cast<Terminal*>(user);
    // A report of the place already worked out is no move, so `atEdge` outlives the end of a feed.
    if (!same(position, self->cursorAt)) {
      self->atEdge = false;
      self->movedSinceWrite = true;
    }
    self->cursorAt = position;
    return 1;
  }

  static bool same(VTermPos a, VTermPos b) { return a.row == b.row && a.col == b.col; }

  static int rang(void* user) {
    ++static_cast<Terminal*>(user)->beeps;
    return 1;
  }

  // Rows arrive from the top of the view and are appended, so the index in `scrolled` is the row's
  // number. The cells are copied because libvterm lends them only for the call.
  static int scrolledAway(int columns, const VTermScreenCell* cells, void* user) {
    std::vector<Cell> row;
    for (int column = 0; column < columns; ++column) row.push_back(cellOf(cells[column]));
    static_cast<Terminal*>(user)->scrolled.push_back(std::move(row));
    return 1;
  }

  static int unknownControl(unsigned char control, void* user) {
    static_cast<Terminal*>(user)->faults.push_back("control byte " + std::to_string(control));
    return 1;
  }

  static int unknownSequence(const char* leader, const long args[], int argcount, const char* intermed,
                             char command, void* user) {
    static_cast<Terminal*>(user)->faults.push_back(
        "sequence " + describeSequence(leader, args, argcount, intermed, command));
    return 1;
  }

  // Serves both OSC and DCS strings, so the fault's text does not tell which it was.
  static int unknownString(const char* command, std::size_t length, void* user) {
    static_cast<Terminal*>(user)->faults.push_back("string sequence " + std::string(command, length));
    return 1;
  }

  VTerm* vterm;
  // `screen` and `state` belong to `vterm` and go with it; they are not freed on their own.
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  std::vector<std::vector<Cell>> scrolled;
  std::vector<std::string> faults;
  int beeps = 0;
  VTermPos cursorAt{0, 0};
  // Starts outside the screen, so the first character cannot be taken for a mark.
  VTermPos lastWritten{-1, -1};
  // The last character reached the right edge and the cursor has stayed on it since.
  bool atEdge = false;
  bool movedSinceWrite = false;
  Utf8Check utf8;
};

bool ScreenModel::available() { return true; }

ScreenModel::ScreenModel(int width, int height) : terminal_(std::make_unique<Terminal>(width, height)) {}

void ScreenModel::feed(std::string_view bytes) {
  // Checked before the terminal acts on the bytes, so a feed's encoding faults stand ahead of
  // those its callbacks add.
  terminal_->utf8.check(bytes, terminal_->faults);
  vterm_input_write(terminal_->vterm, bytes.data(), bytes.size());
}

void ScreenModel::resize(int width, int height) {
  vterm_set_size(terminal_->vterm, height, width);
  // The right edge is elsewhere now, so a wrap that was pending no longer is.
  terminal_->atEdge = false;
}

int ScreenModel::width() const { return terminal_->width(); }
int ScreenModel::height() const { return terminal_->height(); }
int ScreenModel::rowCount() const { return static_cast<int>(terminal_->scrolled.size()) + height(); }

// Keeps spaces that were really written and drops the erased cells after the last written one.
// With "ab", a cursor move to column 4, then "c" and a space, the result is "ab", two filler
// spaces, "c" and the space; `text` drops that last space.
std::string ScreenModel::written(int row) const {
  std::string text;
  std::size_t end = 0;
  for (const Cell& cell : terminal_->cellsOf(row)) {
    if (cell.width == 0) continue;  // the right half of the wide character before it
    if (cell.character.empty()) {
      text += ' ';
      continue;
    }
    text += cell.character;
    end = text.size();
  }
  text.resize(end);
  return text;
}

std::string ScreenModel::text(int row) const {
  std::string line = written(row);
  // With no other character than spaces the search gives `npos`, and adding 1 wraps it to 0, so
  // the result is empty.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::vector<std::string> ScreenModel::rows() const {
  std::vector<std::string> result;
  for (int row = 0; row < rowCount(); ++row) result.push_back(text(row));
  while (!result.empty() && result.back().empty()) result.pop_back();
  return result;
}

// Searches upwards from the bottom. It compares with `written`, not `text`, so a `start` that ends
// in a space can match a prompt with nothing typed after it.
int ScreenModel::lastRowStartingWith(std::string_view start) const {
  for (int row = rowCount(); row-- > 0;) {
    if (written(row).compare(0, start.size(), start) == 0) return row;
  }
  return -1;
}

ScreenModel::Cell ScreenModel::cell(int row, int column) const {
  const int inView = row - static_cast<int>(terminal_->scrolled.size());
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal_->vterm, &rows, &columns);
  if (inView >= 0 && inView < rows && column >= 0 && column < columns) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(terminal_->screen, VTermPos{inView, column}, &cell);
    return cellOf(cell);
  }
  // Past this line `row` is a saved one. Such a row keeps the width it had when it scrolled away,
  // which may differ from the present width, hence the check against its own size.
  if (row < 0 || inView >= 0 || column < 0) return Cell{};
  const std::vector<Cell>& cells = terminal_->scrolled[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : Cell{};
}

// With a wrap pending the column is still that of the last character; `wrapPending` tells the two
// cases apart.
ScreenModel::Position ScreenModel::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(terminal_->state, &position);
  return Position{static_cast<int>(terminal_->scrolled.size()) + position.row, position.col};
}

bool ScreenModel::wrapPending() const { return terminal_->atEdge; }
int ScreenModel::beeps() const { return terminal_->beeps; }
const std::vector<std::string>& ScreenModel::faults() const { return terminal_->faults; }

#else  // built without libvterm: available() says so, and the tests skip before they make a model

// Empty, but defined, since the defaulted destructor and moves at the end need a complete type in
// this build too.
struct ScreenModel::Terminal {};

bool ScreenModel::available() { return false; }

ScreenModel::ScreenModel(int, int) { throw std::logic_error("the tests were built without libvterm"); }
void ScreenModel::feed(std::string_view) {}
void ScreenModel::resize(int, int) {}
int ScreenModel::width() const { return 0; }
int ScreenModel::height() const { return 0; }
int ScreenModel::rowCount() const { return 0; }
std::string ScreenModel::written(int) const { return {}; }
std::string ScreenModel::text(int) const { return {}; }
std::vector<std::string> ScreenModel::rows() const { return {}; }
int ScreenModel::lastRowStartingWith(std::string_view) const { return -1; }
ScreenModel::Cell ScreenModel::cell(int, int) const { return {}; }
ScreenModel::Position ScreenModel::cursor() const { return {}; }
bool ScreenModel::wrapPending() const { return false; }
int ScreenModel::beeps() const { return 0; }
const std::vector<std::string>& ScreenModel::faults() const {
  // The function returns a reference, so the empty list has to outlive the call.
  static const std::vector<std::string> none;
  return none;
}

#endif

// Defaulted here, where `Terminal` is complete, as deleting it through the owning pointer
// requires. A move hands over the pointer and leaves the terminal at its address, so its callbacks
// stay valid; the model moved from has no terminal and must not be asked anything.
ScreenModel::~ScreenModel() = default;
ScreenModel::ScreenModel(ScreenModel&&) noexcept = default;
ScreenModel& ScreenModel::operator=(ScreenModel&&) noexcept = default;

}  // namespace lumvane
