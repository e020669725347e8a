/*
 * Feeds keys to a LineEditor one by one and compares the outcome, the text and the cursor.
 * Characters are given as one-byte keys, and cursor and editing keys are made by scanCodeKey. The
 * limit is 255 in each test, but only the length test reaches it.
 */
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace {

using Outcome = LineEditor::Outcome;

const Key kLeft = scanCodeKey(kScanLeft);
const Key kRight = scanCodeKey(kScanRight);
const Key kHome = scanCodeKey(kScanHome);
const Key kEnd = scanCodeKey(kScanEnd);
const Key kInsert = scanCodeKey(kScanInsert);
const Key kDelete = scanCodeKey(kScanDelete);
const Key kBackspace = "\b";
const Key kEsc = "\x1b";

// ASSERT_EQ returns from this function only, so a failure here is reported but the calling test
// goes on.
void typeText(LineEditor& editor, std::string_view text) {
  for (char c : text) ASSERT_EQ(editor.apply(Key(1, c)), Outcome::kEdited) << c;
}

// `text` and `cursor` are what the line must hold after all of `keys`.
struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string text;
  std::size_t cursor;
};

// Only the final state is compared, not each key's outcome. In "overwrite after insert" Home puts
// the cursor on a, so x and y replace a and b, giving "xyc" with the cursor at 2.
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
    // A new editor for each case, since the typing mode and cursor would carry over.
    LineEditor editor(255);
    for (const Key& key : c.keys) editor.apply(key);
    EXPECT_EQ(editor.text(), c.text) << c.name;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
  }
}

TEST(LineEditor, KeysWithNothingToDoLeaveTheLineUnchanged) {
  // In an empty line the cursor is at the start and the end at once, so both edge checks are met
  // without moving.
  LineEditor empty(255);
  EXPECT_EQ(empty.apply(kLeft), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kRight), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kBackspace), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kDelete), Outcome::kUnchanged);
  EXPECT_EQ(empty.apply(kEsc), Outcome::kUnchanged);

  LineEditor editor(255);
  // With text in the line each edge is tried alone: first the end, at 2, then the start, at 0.
  typeText(editor, "ab");
  EXPECT_EQ(editor.apply(kRight), Outcome::kUnchanged);
  EXPECT_EQ(editor.apply(kDelete), Outcome::kUnchanged);
  editor.apply(kHome);
  EXPECT_EQ(editor.apply(kLeft), Outcome::kUnchanged);
  EXPECT_EQ(editor.apply(kBackspace), Outcome::kUnchanged);
  EXPECT_EQ(editor.text(), "ab");
  EXPECT_EQ(editor.cursor(), 0u);
}

// A new editor inserts, and each press of the key switches the mode until the next one.
TEST(LineEditor, InsertTogglesOverwriting) {
  LineEditor editor(255);
  EXPECT_FALSE(editor.overwriting());
  EXPECT_EQ(editor.apply(kInsert), Outcome::kEdited);
  EXPECT_TRUE(editor.overwriting());
  editor.apply(kInsert);
  EXPECT_FALSE(editor.overwriting());
}

TEST(LineEditor, LengthLimitRefusesFurtherCharacters) {
  LineEditor editor(255);
  typeText(editor, std::string(255, 'a'));
  // The cursor is at the end of a full line, so the character would have to be inserted, and the
  // size check refuses it.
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
  EXPECT_EQ(editor.apply("c"), Outcome::kEdited);
  EXPECT_EQ(editor.text().size(), 255u);
  EXPECT_EQ(editor.text().back(), 'c');
}

TEST(LineEditor, EnterAndBreakEndTheLineAndKeepTheText) {
  LineEditor editor(255);
  typeText(editor, "abc");
  // Puts the cursor before c, so that the check below also shows that Enter does not cut the line
  // at the cursor.
  editor.apply(kLeft);
  EXPECT_EQ(editor.apply("\r"), Outcome::kEnter);
  EXPECT_EQ(editor.text(), "abc");
  EXPECT_EQ(editor.apply("\x03"), Outcome::kBreak);
  EXPECT_EQ(editor.text(), "abc");
}

TEST(LineEditor, OtherControlKeysAndUnknownKeysTypeNothing) {
  // The lone zero byte has no scan code after it, so apply takes it for a control character. It is
  // built with a length because the literal "\0" would give an empty key. The empty key and "ab"
  // are turned away by their size.
  std::vector<Key> ignored = {"\t", "\x01", "\x02", "\x07", "\n", "\x0c", "\x1a", "\x1f", std::string(1, '\0'), "",
                              "ab"};
  for (int code : {kScanUp, kScanDown, kScanPageUp, kScanPageDown, 59, 68, 133, 134}) ignored.push_back(scanCodeKey(code));
  for (const Key& key : ignored) {
    LineEditor editor(255);
    typeText(editor, "xy");
    // With a character on each side of the cursor, a stray insert, erase or move in either
    // direction would show.
    editor.apply(kLeft);
    EXPECT_EQ(editor.apply(key), Outcome::kUnchanged) << testing::PrintToString(key);
    EXPECT_EQ(editor.text(), "xy");
    EXPECT_EQ(editor.cursor(), 1u);
  }
}

// Covers both ends of the plain ASCII range: the blank, 0x20, is the lowest code that types, and ~
// is 0x7e, just below the DEL that erases.
TEST(LineEditor, BlanksQuotesAndCommasAreTyped) {
  LineEditor editor(255);
  typeText(editor, " \"a,b\" ~");
  EXPECT_EQ(editor.text(), " \"a,b\" ~");
}

}  // namespace
