/*
 * Feeds keys to a LineEditor one at a time and checks the text, cursor, cell count, refusals and
 * outcomes that follow. Tables of cases replay whole key sequences, while single tests look at
 * what one key returns. Plain letters go in through typeText(); UTF-8 text is split by bytesOf()
 * into one key per byte and joined with editing keys by keysOf(). Order matters within a case,
 * since the cursor, the typing mode and bytes held back carry over from key to key.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace lumvane {

namespace {

using Outcome = LineEditor::Outcome;

// The editor takes a two-byte key whose first byte is zero as an editing key and reads the scan
// code from the second byte, so these keys are built rather than written as characters.
const Key kLeft = scanCodeKey(kScanLeft);
const Key kRight = scanCodeKey(kScanRight);
const Key kHome = scanCodeKey(kScanHome);
const Key kEnd = scanCodeKey(kScanEnd);
const Key kInsert = scanCodeKey(kScanInsert);
const Key kDelete = scanCodeKey(kScanDelete);
const Key kBackspace = "\b";
const Key kEsc = "\x1b";

// For single-byte characters only: the first byte of a longer one is held back and gives
// kUnchanged, which fails here. A failed ASSERT leaves just this helper, and the calling test goes
// on.
void typeText(LineEditor& editor, std::string_view text) {
  for (char c : text) ASSERT_EQ(editor.apply(Key(1, c)), Outcome::kEdited) << c;
}

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string text;
  std::size_t cursor;
};

// The cursor is a byte offset, which for these one-byte letters equals the count of letters before
// it. In "insert before the cursor", a and c leave it at 2, Left takes it to 1, and b goes in
// there, giving "abc" with the cursor at 2.
TEST(LineEditor, EditingKeysChangeTextAndCursor) {
  const EditCase cases[] = {
      {"typing", {"a", "b", "c"}, "abc", 3},
      {"insert before the cursor", {"a", "c", kLeft, "b"}, "abc", 2},
      {"home then type", {"b", "c", kHome, "a"}, "abc", 1},
      {"end after home", {"a", "b", kHome, kEnd, "c"}, "abc", 3},
      {"right after left", {"a", "b", kLeft, kLeft, kRight, "x"}, "axb", 2},
      {"backspace at the end", {"a", "b", "c", kBackspace}, "ab", 2},
      {"backspace in the middle", {"a", "b", "c", kLeft, kBackspace}, "ac", 1},
      {"DEL from a script is backspace", {"a", "b", "c", "\x7f"}, "ab", 2},
      {"delete under the cursor", {"a", "b", "c", kHome, kDelete}, "bc", 0},
      {"delete in the middle", {"a", "b", "c", kLeft, kLeft, kDelete}, "ac", 1},
      {"overwrite after insert", {"a", "b", "c", kHome, kInsert, "x", "y"}, "xyc", 2},
      {"overwrite past the end appends", {"a", kInsert, "b", "c"}, "abc", 3},
      {"insert again types before", {"a", "b", kHome, kInsert, kInsert, "x"}, "xab", 1},
      {"esc erases everything", {"a", "b", kLeft, kEsc}, "", 0},
      {"typing after esc", {"a", "b", kEsc, "c"}, "c", 1},
  };
  for (const EditCase& c : cases) {
    // A new editor for each case, because overwriting stays on until the next Insert; even Esc
    // clears only the text and cursor.
    LineEditor editor(255);
    for (const Key& key : c.keys) editor.apply(key);
    EXPECT_EQ(editor.text(), c.text) << c.name;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
  }
}

// Left and Backspace need a glyph before the cursor, Right and Delete one after it, and Esc some
// text. Home and End are not tried here, as they report kEdited even when the cursor stays where
// it was.
TEST(LineEditor, KeysWithNothingToDoLeaveTheLineUnchanged) {
  LineEditor empty(255);
  EXPECT_EQ(empty.apply(kLeft), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kRight), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kBackspace), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kDelete), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kEsc), Outcome::kUnchanged);

  LineEditor editor(255);
  typeText(editor, "ab");
  EXPECT_EQ(editor.apply(kRight), Outcome::kUnchanged);
  EXPECT_EQ(editor.apply(kDelete), Outcome::kUnchanged);
  editor.apply(kHome);
  EXPECT_EQ(editor.apply(kLeft), Outcome::kUnchanged);
  EXPECT_EQ(editor.apply(kBackspace), Outcome::kUnchanged);
  EXPECT_EQ(editor.text(), "ab");
  EXPECT_EQ(editor.cursor(), 0u);
}

TEST(LineEditor, InsertTogglesOverwriting) {
  LineEditor editor(255);
  typeText(editor, "abc");
  editor.apply(kHome);
  // A change of mode alone counts as an edit, though text and cursor stay the same.
  EXPECT_EQ(editor.apply(kInsert), Outcome::kEdited);
  EXPECT_EQ(editor.apply("X"), Outcome::kEdited);
  EXPECT_EQ(editor.text(), "Xbc") << "overwriting takes the character under the cursor";
  EXPECT_EQ(editor.cursor(), 1u);
  EXPECT_EQ(editor.apply(kInsert), Outcome::kEdited);
  editor.apply("Y");
  EXPECT_EQ(editor.text(), "XYbc") << "a second Insert types in front of it again";
  EXPECT_EQ(editor.cursor(), 2u);
}

// The limit is tested against the length the text would have: inserting gives 255 + 1 and is
// refused, while overwriting gives 255 - 1 + 1 and passes.
TEST(LineEditor, LengthLimitRefusesFurtherCharacters) {
  LineEditor editor(255);
  typeText(editor, std::string(255, 'a'));
  EXPECT_EQ(editor.apply("b"), Outcome::kRefused);
  EXPECT_EQ(editor.text(), std::string(255, 'a'));
  EXPECT_EQ(editor.cursor(), 255u);
  // Inserting in the middle is refused too; overwriting keeps the length and is allowed.
  editor.apply(kHome);
  EXPECT_EQ(editor.apply("b"), Outcome::kRefused);
  editor.apply(kInsert);
  EXPECT_EQ(editor.apply("b"), Outcome::kEdited);
  EXPECT_EQ(editor.text(), "b" + std::string(254, 'a'));
  editor.apply(kEnd);
  EXPECT_EQ(editor.apply("c"), Outcome::kRefused) << "overwriting at the end adds a character";
  // Room made by deleting can be typed into again.
  editor.apply(kBackspace);
  // Overwriting is still on, but with the cursor at the end there is no glyph to replace, so the
  // letter is appended.
  EXPECT_EQ(editor.apply("c"), Outcome::kEdited);
  EXPECT_EQ(editor.text().size(), 255u);
  EXPECT_EQ(editor.text().back(), 'c');
}

// The editor keeps no ended state: it only reports the key, so Ctrl+C after Enter is still
// answered and the text can be read after either.
TEST(LineEditor, EnterAndBreakEndTheLineAndKeepTheText) {
  LineEditor editor(255);
  typeText(editor, "abc");
  editor.apply(kLeft);
  EXPECT_EQ(editor.apply("\r"), Outcome::kEnter);
  EXPECT_EQ(editor.text(), "abc");
  EXPECT_EQ(editor.apply("\x03"), Outcome::kBreak);
  EXPECT_EQ(editor.text(), "abc");
}

TEST(LineEditor, OtherControlKeysAndUnknownKeysTypeNothing) {
  // The zero byte needs the counted constructor, since a "\0" literal would make an empty key. The
  // empty key and "ab" have neither of the two shapes the editor accepts.
  std::vector<Key> ignored = {
      "\t", "\x01", "\x02", "\x07", "\n", "\x0c", "\x1a", "\x1f", std::string(1, '\0'), "", "ab"};
  for (int code : {kScanUp, kScanDown, kScanPageUp, kScanPageDown, 59, 68, 133, 134})
    ignored.push_back(scanCodeKey(code));
  for (const Key& key : ignored) {
    LineEditor editor(255);
    typeText(editor, "xy");
    // With a letter on each side of the cursor, a key that wrongly moved, typed or erased would
    // show.
    editor.apply(kLeft);
    EXPECT_EQ(editor.apply(key), Outcome::kUnchanged) << testing::PrintToString(key);
    EXPECT_EQ(editor.text(), "xy");
    EXPECT_EQ(editor.cursor(), 1u);
  }
}

// Keys as a terminal sends them: each byte of a UTF-8 character is a key of its own.
std::vector<Key> bytesOf(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

// Lets one case mix typed bytes with editing keys; a single key goes in as a braced list of one.
std::vector<Key> keysOf(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> keys;
  for (const std::vector<Key>& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// The two positions are kept apart because they differ: after two wide characters of three bytes
// each, the cursor is at byte 6 but cell 4.
struct Utf8Case {
  const char* name;
  std::vector<Key> keys;
  std::string text;
  std::size_t cursor;       // bytes
  std::size_t cursorCells;  // screen cells
};

const std::string kEAcute = "\xc3\xa9";
const std::string kHan = "\xe6\xbc\xa2";  // a wide character
const std::string kJi = "\xe5\xad\x97";   // another
const std::string kAcute = "\xcc\x81";    // a combining mark
const std::string kC1 = "\xc2\x85";       // a C1 control, valid UTF-8

// Two cases turn on bytes held back. In "backspace after an unfinished character", Backspace first
// types e2 and 82 as separate characters, then takes only 82. In "bytes typed apart", c3 goes in
// before a9 and the two become one glyph; the cursor, left at 1 inside it, is pushed to 2 before
// the last Home takes it to 0.
TEST(LineEditor, EditsUtf8ByWholeCharactersAndCountsCells) {
  const Utf8Case cases[] = {
      {"backspace takes both bytes of e acute",
       keysOf({bytesOf("h" + kEAcute), {kBackspace}, bytesOf("llo")}), "hllo", 4, 4},
      {"home and end around two-byte letters",
       keysOf({bytesOf(kEAcute + kEAcute + "x"), {kHome}, bytesOf("#"), {kEnd}, bytesOf("y")}),
       "#" + kEAcute + kEAcute + "xy", 7, 5},
      {"left steps over a whole character", keysOf({bytesOf("a" + kEAcute), {kLeft}, bytesOf("x")}),
       "ax" + kEAcute, 2, 2},
      {"right steps over a whole character", keysOf({bytesOf(kEAcute + "b"), {kHome, kRight}, bytesOf("x")}),
       kEAcute + "xb", 3, 2},
      {"delete takes a whole character", keysOf({bytesOf(kEAcute + "a"), {kHome, kDelete}}), "a", 0, 0},
      {"wide characters count two cells", bytesOf(kHan + kJi), kHan + kJi, 6, 4},
      {"left over a wide character", keysOf({bytesOf(kHan + kJi), {kLeft}}), kHan + kJi, 3, 2},
      {"backspace takes a wide character", keysOf({bytesOf(kHan + kJi), {kLeft, kBackspace}}), kJi, 0, 0},
      {"a mark takes no cell", bytesOf("e" + kAcute), "e" + kAcute, 3, 1},
      {"left steps over a letter and its mark", keysOf({bytesOf("e" + kAcute + "x"), {kLeft, kLeft}}),
       "e" + kAcute + "x", 0, 0},
      {"backspace takes a letter and its mark", keysOf({bytesOf("ae" + kAcute), {kBackspace}}), "a", 1, 1},
      {"a mark typed after left joins the letter before", keysOf({bytesOf("ab"), {kLeft}, bytesOf(kAcute)}),
       "a" + kAcute + "b", 3, 1},
      {"a mark with nothing before it takes a cell", bytesOf(kAcute), kAcute, 2, 1},
      {"a byte that is not UTF-8 is kept",
       bytesOf("\xff"
               "a"),
       "\xff"
       "a",
       2, 2},
      {"an unfinished character is kept as typed", bytesOf("\xc3l"), "\xc3l", 2, 2},
      {"a lead byte after a lead byte", bytesOf("\xc3" + kEAcute), "\xc3" + kEAcute, 3, 2},
      {"a C1 control is kept and takes a cell", bytesOf(kC1 + "a"), kC1 + "a", 3, 2},
      {"backspace after an unfinished character", keysOf({bytesOf("a\xe2\x82"), {kBackspace}}), "a\xe2", 2,
       2},
      {"left ends an unfinished character", keysOf({bytesOf("a\xe2"), {kLeft}}), "a\xe2", 1, 1},
      {"esc drops an unfinished character too", keysOf({bytesOf("a\xc3"), {kEsc}}), "", 0, 0},
      {"bytes typed apart join into a character",
       keysOf({bytesOf("\xa9"), {kHome}, bytesOf("\xc3"), {kHome}}), kEAcute, 0, 0},
      {"overwrite puts a two-byte letter over one",
       keysOf({bytesOf("abc"), {kHome, kInsert}, bytesOf(kEAcute)}), kEAcute + "bc", 2, 1},
      {"overwrite takes a whole two-byte letter",
       keysOf({bytesOf(kEAcute + kEAcute + "x"), {kHome, kInsert}, bytesOf("a")}), "a" + kEAcute + "x", 1, 1},
      {"overwrite takes a wide character", keysOf({bytesOf(kHan + "b"), {kHome, kInsert}, bytesOf("ab")}),
       "ab", 2, 2},
      {"overwrite takes a letter and its mark",
       keysOf({bytesOf("e" + kAcute + "b"), {kHome, kInsert}, bytesOf("x")}), "xb", 1, 1},
      {"a mark in overwrite mode overwrites nothing",
       keysOf({bytesOf("ab"), {kHome, kRight, kInsert}, bytesOf(kAcute)}), "a" + kAcute + "b", 3, 1},
  };
  for (const Utf8Case& c : cases) {
    LineEditor editor(255);
    for (const Key& key : c.keys) editor.apply(key);
    // Bytes still held back are not part of text() yet; this types them as the end of input would,
    // and does nothing when none are held.
    editor.flushPending();
    EXPECT_EQ(editor.text(), c.text) << c.name;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
    EXPECT_EQ(editor.cursorCells(), c.cursorCells) << c.name;
    EXPECT_EQ(editor.refusals(), 0u) << c.name;
  }
}

TEST(LineEditor, BytesOfACharacterAreHeldUntilItIsWhole) {
  LineEditor editor(255);
  EXPECT_EQ(editor.apply("\xe6"), Outcome::kUnchanged);
  EXPECT_EQ(editor.apply("\xbc"), Outcome::kUnchanged);
  EXPECT_EQ(editor.text(), "");
  EXPECT_EQ(editor.apply("\xa2"), Outcome::kEdited);
  EXPECT_EQ(editor.text(), kHan);
  // Enter types what is held back before it ends the line.
  EXPECT_EQ(editor.apply("\xe6"), Outcome::kUnchanged);
  // The held byte is typed first, but apply() reports the key that ends the line rather than that
  // edit.
  EXPECT_EQ(editor.apply("\r"), Outcome::kEnter);
  EXPECT_EQ(editor.text(), kHan + "\xe6");
  EXPECT_EQ(editor.flushPending(), Outcome::kUnchanged);
}

// A whole character refused counts once, whatever its length; held-back bytes typed as they are
// count one by one.
struct LimitCase {
  const char* name;
  std::vector<Key> keys;
  std::string text;
  std::size_t refusals;
};

// Two bytes after 253 make 255 and fit; three make 256 and are refused with nothing of them kept.
// Overwriting two bytes with one in a full line leaves 254. In the last case Enter flushes e2 and
// 82 into one free byte: e2 is kept and 82 is the one refusal.
TEST(LineEditor, LimitOf255BytesRefusesACharacterWhole) {
  const std::string a253(253, 'a');
  const std::string a254(254, 'a');
  const std::string a255(255, 'a');
  const LimitCase cases[] = {
      {"a two-byte letter fills the last two bytes", bytesOf(a253 + kEAcute), a253 + kEAcute, 0},
      {"a two-byte letter does not fit one byte", bytesOf(a254 + kEAcute), a254, 1},
      {"then a one-byte letter still fits", bytesOf(a254 + kEAcute + "b"), a254 + "b", 1},
      {"a wide character does not fit two bytes", bytesOf(a253 + kHan), a253, 1},
      {"after a full line every character is refused", bytesOf(a255 + kEAcute + "b" + kHan), a255, 3},
      {"overwriting one byte with two at the limit",
       keysOf({bytesOf(a255), {kHome, kInsert}, bytesOf(kEAcute)}), a255, 1},
      {"overwriting two bytes with one at the limit",
       keysOf({bytesOf(a253 + kEAcute), {kLeft, kInsert}, bytesOf("b")}), a253 + "b", 0},
      {"held-back bytes fill what is left and no more", keysOf({bytesOf(a254 + "\xe2\x82"), {"\r"}}),
       a254 + "\xe2", 1},
  };
  for (const LimitCase& c : cases) {
    LineEditor editor(255);
    // No flush follows, so the last case shows that Enter itself types the held bytes.
    for (const Key& key : c.keys) editor.apply(key);
    EXPECT_EQ(editor.text(), c.text) << c.name;
    EXPECT_EQ(editor.refusals(), c.refusals) << c.name;
  }
  LineEditor editor(255);
  // The lead byte is only held, so it is not measured against the limit until the character is
  // whole.
  for (const Key& key : bytesOf(a254 + "\xc3")) editor.apply(key);
  EXPECT_EQ(editor.apply("\xa9"), Outcome::kRefused) << "the refusal comes with the last byte";
}

// The blank is 0x20, the first value above the control characters that type nothing.
TEST(LineEditor, BlanksQuotesAndCommasAreTyped) {
  LineEditor editor(255);
  typeText(editor, " \"a,b\" ~");
  EXPECT_EQ(editor.text(), " \"a,b\" ~");
}

}  // namespace

}  // namespace lumvane
