/*
 * Feeds byte strings to the decoder as a terminal might send them and compares the whole list of
 * keys that comes out. Where only the keys matter, a helper makes a fresh decoder and gives it
 * each string as one feed, which stands for one read. Tests that ask pending() or go on after a
 * time-out hold a decoder and queue of their own. No wait takes place here: a time-out is a plain
 * call to timeOut.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace lumvane {

namespace {

// A sequence still open after the last read stays in the decoder and is missing from the result;
// with `timeOutAtEnd` a lone Esc is given out.
std::vector<Key> decodeAll(std::initializer_list<std::string_view> reads, bool timeOutAtEnd = false) {
  KeyDecoder decoder;
  std::deque<Key> keys;
  for (std::string_view bytes : reads) decoder.feed(bytes, keys);
  if (timeOutAtEnd) decoder.timeOut(keys);
  return std::vector<Key>(keys.begin(), keys.end());
}

std::vector<Key> decode(std::string_view bytes) { return decodeAll({bytes}); }

// The braces make a string of two characters; in parentheses the 0 would be a count and the key
// empty. It does not use scanCodeKey, which is itself under test.
Key scan(int code) { return Key{'\0', static_cast<char>(code)}; }

struct SequenceCase {
  const char* bytes;
  int scanCode;
};

TEST(KeyDecoder, ScanCodeKeyIsZeroThenCode) {
  // The length 2 is needed, since a literal read as a C string would end at its leading 0.
  EXPECT_EQ(scanCodeKey(72), std::string("\0H", 2));
  EXPECT_EQ(scanCodeKey(133), std::string("\0\x85", 2));
}

TEST(KeyDecoder, TerminalSequencesBecomePcScanCodes) {
  const SequenceCase cases[] = {
      // Cursor keys, normal and application mode.
      {"\x1b[A", 72},
      {"\x1b[B", 80},
      {"\x1b[C", 77},
      {"\x1b[D", 75},
      {"\x1bOA", 72},
      {"\x1bOB", 80},
      {"\x1bOC", 77},
      {"\x1bOD", 75},
      // Home and End in their several spellings.
      {"\x1b[H", 71},
      {"\x1b[F", 79},
      {"\x1bOH", 71},
      {"\x1bOF", 79},
      {"\x1b[1~", 71},
      {"\x1b[4~", 79},
      {"\x1b[7~", 71},
      {"\x1b[8~", 79},
      // The editing keypad.
      {"\x1b[2~", 82},
      {"\x1b[3~", 83},
      {"\x1b[5~", 73},
      {"\x1b[6~", 81},
      // Function keys: SS3 F1-F4, the tilde forms F1-F12 and the Linux console's F1-F5.
      {"\x1bOP", 59},
      {"\x1bOQ", 60},
      {"\x1bOR", 61},
      {"\x1bOS", 62},
      {"\x1b[11~", 59},
      {"\x1b[12~", 60},
      {"\x1b[13~", 61},
      {"\x1b[14~", 62},
      {"\x1b[15~", 63},
      {"\x1b[17~", 64},
      {"\x1b[18~", 65},
      {"\x1b[19~", 66},
      {"\x1b[20~", 67},
      {"\x1b[21~", 68},
      {"\x1b[23~", 133},
      {"\x1b[24~", 134},
      {"\x1b[[A", 59},
      {"\x1b[[B", 60},
      {"\x1b[[C", 61},
      {"\x1b[[D", 62},
      {"\x1b[[E", 63},
      // Shift, Alt and Ctrl held: the same key.
      {"\x1b[1;5A", 72},
      {"\x1b[1;2B", 80},
      {"\x1b[1;3C", 77},
      {"\x1b[1;6D", 75},
      {"\x1b[1;5H", 71},
      {"\x1b[1;2F", 79},
      {"\x1b[3;5~", 83},
      {"\x1b[2;3~", 82},
      {"\x1b[5;5~", 73},
      {"\x1b[6;2~", 81},
      {"\x1b[1;2P", 59},
      {"\x1b[1;5S", 62},
      {"\x1b[15;2~", 63},
      {"\x1b[24;5~", 134},
  };
  for (const SequenceCase& c : cases) {
    // Comparing the list rather than its first key also catches a key too many. For "\x1b[1;5A"
    // the parameters "1;5" are passed over and A gives 72; for "\x1b[3;5~" the number is read up
    // to the semicolon, so 3 gives 83.
    EXPECT_EQ(decode(c.bytes), std::vector<Key>{scan(c.scanCode)})
        << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, OrdinaryBytesAreKeysOfTheirOwnAndDelIsBackspace) {
  EXPECT_EQ(decode("a\r\x03\t"), (std::vector<Key>{"a", "\r", "\x03", "\t"}));
  EXPECT_EQ(decode("\x7f"), std::vector<Key>{"\b"});
  // A key of one zero byte is not the empty key, which means that no key came.
  EXPECT_EQ(decode(std::string("\0", 1)), std::vector<Key>{std::string("\0", 1)});
  EXPECT_EQ(decode("\xe9"), std::vector<Key>{"\xe9"});
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeOut) {
  KeyDecoder decoder;
  std::deque<Key> keys;
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.pending());
  decoder.timeOut(keys);
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), std::vector<Key>{"\x1b"});
  EXPECT_FALSE(decoder.pending());
  decoder.timeOut(keys);
  EXPECT_EQ(keys.size(), 1u) << "a second time-out has no Esc left to give";
}

TEST(KeyDecoder, EscEscIsTwoEscKeys) {
  // The second Esc pushes out the first and is held in its place; the time-out then gives it.
  EXPECT_EQ(decodeAll({"\x1b\x1b"}, true), (std::vector<Key>{"\x1b", "\x1b"}));
  // The second Esc may still start a sequence.
  EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<Key>{"\x1b", scan(72)}));
}

TEST(KeyDecoder, EscBeforeAnOrdinaryKeyGivesBothInOrder) {
  EXPECT_EQ(decode("\x1bx"), (std::vector<Key>{"\x1b", "x"}));
  EXPECT_EQ(decode("\x1b\r"), (std::vector<Key>{"\x1b", "\r"}));
}

TEST(KeyDecoder, SequenceSplitOverReadsIsOneKey) {
  EXPECT_EQ(decodeAll({"\x1b", "[A"}), std::vector<Key>{scan(72)});
  EXPECT_EQ(decodeAll({"\x1b[", "A"}), std::vector<Key>{scan(72)});
  EXPECT_EQ(decodeAll({"\x1b[1", ";5", "A"}), std::vector<Key>{scan(72)});
  EXPECT_EQ(decodeAll({"\x1bO", "P"}), std::vector<Key>{scan(59)});
  // The parameter "2" is kept between the feeds and grows to "24", which is F12, scan code 134.
  EXPECT_EQ(decodeAll({"x\x1b[2", "4~y"}), (std::vector<Key>{"x", scan(134), "y"}));
  KeyDecoder decoder;
  std::deque<Key> keys;
  decoder.feed("\x1b[3", keys);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("~", keys);
  EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, UnknownSequencesAreSwallowed) {
  const char* unknown[] = {"\x1b[Z",  "\x1b[99~",  "\x1b[9~",      "\x1bOZ",
                           "\x1b[[F", "\x1b[200~", "\x1b[<0;12;5M"};
  for (const char* bytes : unknown) {
    std::string input = bytes;
    // The k shows that a sequence ends at its final byte and takes nothing typed after it.
    input += "k";
    EXPECT_EQ(decode(input), std::vector<Key>{"k"}) << testing::PrintToString(input);
  }
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtTheTimeOut) {
  EXPECT_EQ(decodeAll({"\x1b[1;"}, true), std::vector<Key>{});
  EXPECT_EQ(decodeAll({"\x1bO"}, true), std::vector<Key>{});
  EXPECT_EQ(decodeAll({"\x1b[", "k"}, false), std::vector<Key>{})
      << "k is a final byte and ends the sequence";
  KeyDecoder decoder;
  std::deque<Key> keys;
  decoder.feed("\x1b[2", keys);
  decoder.timeOut(keys);
  decoder.feed("~", keys);
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), std::vector<Key>{"~"})
      << "the rest after a time-out is typed";
}

TEST(KeyDecoder, OverLongSequenceIsDroppedWhole) {
  KeyDecoder decoder;
  std::deque<Key> keys;
  // Parameters are kept up to 17 bytes, one past the limit of 16, and the rest of the 40 is
  // dropped; the A still ends the sequence but gives no key.
  decoder.feed("\x1b[" + std::string(40, '1') + "A", keys);
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), std::vector<Key>{});
  EXPECT_FALSE(decoder.pending());
  decoder.feed("\x1b[Bz", keys);
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), (std::vector<Key>{scan(80), "z"}));
}

TEST(KeyDecoder, LongestAcceptedSequenceStillDecodes) {
  // Sixteen parameter bytes are still a key; modifiers padded with zeros are legal.
  const std::string parameters = std::string(13, '0') + "1;5";
  ASSERT_EQ(parameters.size(), 16u);
  EXPECT_EQ(decode("\x1b[" + parameters + "A"), std::vector<Key>{scan(72)});
}

}  // namespace

}  // namespace lumvane
