/*
 * Runs the reader on a scripted keyboard, whose strings stand for what successive reads bring, and
 * checks the keys together with the reads made to get them. The recorded timeouts are the limits
 * the reader passed on: -1 for a wait without limit, 0 for a poll, 200 after a lone Esc and 1000
 * inside a sequence. They are checked as numbers asked for, not as time measured. The reader's
 * second argument chooses between decoding and plain bytes.
 */
#include "console/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scripted_keyboard.h"

namespace lumvane {

namespace {

Key scan(int code) { return Key{'\0', static_cast<char>(code)}; }

// An empty key ends the list, whether it means the end of the input or a wake without a byte. The
// limit keeps a reader that gives keys without end from hanging the test.
std::vector<Key> takeAll(KeyReader& reader, int limit = 64) {
  std::vector<Key> keys;
  for (int i = 0; i < limit; ++i) {
    Key key = reader.next(-1);
    if (key.empty()) break;
    keys.push_back(key);
  }
  return keys;
}

TEST(KeyReader, TerminalKeysAreDecoded) {
  ScriptedKeyboard keyboard("a\x1b[A\x1b[3~\x7f\r");
  KeyReader reader(keyboard, true);
  EXPECT_EQ(takeAll(reader), (std::vector<Key>{"a", scan(72), scan(83), "\b", "\r"}));
}

TEST(KeyReader, SequenceSplitOverTwoReadsIsOneKey) {
  ScriptedKeyboard keyboard(std::vector<std::string>{"\x1b[1;", "5D"});
  KeyReader reader(keyboard, true);
  EXPECT_EQ(reader.next(-1), scan(75));
  EXPECT_EQ(keyboard.timeouts, (std::vector<int>{-1, 1000})) << "the rest of a sequence begun is waited for";
}

TEST(KeyReader, BytesOfAKeyThatComeApartAreStillOneKey) {
  struct Case {
    const char* link;
    std::vector<std::string> chunks;
    Key key;
    std::vector<int> waits;
  };
  // Over a laggy link each byte may come with a read of its own. After a lone Esc the wait is long
  // enough for a slow link and short enough not to be felt; after "ESC [" or "ESC O" only the rest of
  // a key can follow, so it is waited for longer still.
  const Case cases[] = {
      {"Esc alone, then the rest", {"\x1b", "[D"}, scan(75), {-1, 200}},
      {"byte by byte", {"\x1b", "[", "3", "~"}, scan(83), {-1, 200, 1000, 1000}},
      {"Esc O, then its final byte", {"\x1bO", "P"}, scan(59), {-1, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ScriptedKeyboard keyboard(c.chunks);
    KeyReader reader(keyboard, true);
    EXPECT_EQ(reader.next(-1), c.key);
    // The first wait is the caller's own, and each later one depends on what is held by then. Byte
    // by byte: Esc alone asks for 200, "ESC [" for 1000, "ESC [3" for 1000 again, and the tilde
    // closes the key, so no fifth read is made.
    EXPECT_EQ(keyboard.timeouts, c.waits);
  }
}

TEST(KeyReader, LoneEscIsEscAfterTheShortWait) {
  ScriptedKeyboard keyboard(std::vector<std::string>{"\x1b", ScriptedKeyboard::kPause, "[A"});
  KeyReader reader(keyboard, true);
  // The pause answers the 200 ms wait with no bytes, which makes the reader time the decoder out
  // and so give the held Esc.
  EXPECT_EQ(reader.next(-1), "\x1b");
  EXPECT_EQ(keyboard.timeouts, (std::vector<int>{-1, 200}));
  // What comes after the wait is typed, not the rest of a sequence.
  EXPECT_EQ(reader.next(-1), "[");
  EXPECT_EQ(reader.next(-1), "A");
}

TEST(KeyReader, EscAtTheEndOfAReadIsEscAfterTheShortWaitToo) {
  // Keys typed ahead arrive in one read, the last of them a lone Esc.
  ScriptedKeyboard keyboard(std::vector<std::string>{"ab\x1b", ScriptedKeyboard::kPause, "\r"});
  KeyReader reader(keyboard, true);
  EXPECT_EQ(reader.next(-1), "a");
  EXPECT_EQ(reader.next(-1), "b");
  EXPECT_EQ(reader.next(-1), "\x1b");
  // Three keys have come from two reads: the first call to next queued a and b and settled the Esc
  // before it returned.
  EXPECT_EQ(keyboard.timeouts, (std::vector<int>{-1, 200})) << "Esc must not wait for the next key";
  EXPECT_EQ(reader.next(-1), "\r");
}

TEST(KeyReader, EscEscIsTwoEscKeys) {
  ScriptedKeyboard keyboard(std::vector<std::string>{"\x1b\x1b", ScriptedKeyboard::kPause, "x"});
  KeyReader reader(keyboard, true);
  EXPECT_EQ(takeAll(reader), (std::vector<Key>{"\x1b", "\x1b", "x"}));
}

TEST(KeyReader, EscAtTheEndOfInputIsStillEsc) {
  ScriptedKeyboard keyboard("\x1b");
  KeyReader reader(keyboard, true);
  // At the end of the input the wait for more bytes brings none, which counts as a time-out, so
  // the held Esc is not lost.
  EXPECT_EQ(reader.next(-1), "\x1b");
  EXPECT_EQ(reader.next(-1), "");
  EXPECT_TRUE(reader.ended());
}

TEST(KeyReader, WaitWokenWithoutAByteGivesNoKeyAndTheInputGoesOn) {
  ScriptedKeyboard keyboard(std::vector<std::string>{"a", ScriptedKeyboard::kWoken, "\x1b[", "D", "b"});
  KeyReader reader(keyboard, true);
  EXPECT_EQ(reader.next(-1), "a");
  // An untimed read that brings no byte returns to the caller instead of waiting again; only
  // ended() tells this from the end of the input.
  EXPECT_EQ(reader.next(-1), "");
  EXPECT_FALSE(reader.ended());
  // A read whose bytes make no key yet is followed by the next, not taken for a wake.
  EXPECT_EQ(reader.next(-1), scan(75));
  EXPECT_EQ(reader.next(-1), "b");
  EXPECT_EQ(reader.next(-1), "");
  EXPECT_TRUE(reader.ended());
}

TEST(KeyReader, UnknownSequencesGiveNoKey) {
  ScriptedKeyboard keyboard("\x1b[Z\x1b[99~\x1bOzq");
  KeyReader reader(keyboard, true);
  // The byte after "ESC O" ends that sequence whatever it is, so the z is swallowed and only the q
  // is typed.
  EXPECT_EQ(takeAll(reader), std::vector<Key>{"q"});
}

TEST(KeyReader, StreamInputGivesEveryByteAsOneKey) {
  ScriptedKeyboard keyboard("\x1b[A\x7f\r\n");
  KeyReader reader(keyboard, false);
  EXPECT_EQ(reader.next(-1), "\x1b");
  EXPECT_EQ(keyboard.timeouts, std::vector<int>{-1}) << "no wait for a sequence in a stream";
  // DEL stays 0x7f here; only the decoder, which a stream goes round, turns it into a backspace.
  EXPECT_EQ(takeAll(reader), (std::vector<Key>{"[", "A", "\x7f", "\r", "\n"}));
}

TEST(KeyReader, SkipLineFeedDropsOnlyAnImmediateLineFeed) {
  {
    ScriptedKeyboard keyboard("\r\nx");
    KeyReader reader(keyboard, false);
    EXPECT_EQ(reader.next(-1), "\r");
    // The call only sets a flag. The next key taken clears it, and is dropped only if it is a line
    // feed.
    reader.skipLineFeed();
    EXPECT_EQ(takeAll(reader), std::vector<Key>{"x"});
  }
  {
    ScriptedKeyboard keyboard("\rx\n");
    KeyReader reader(keyboard, false);
    EXPECT_EQ(reader.next(-1), "\r");
    // The x uses up the flag, so the line feed after it is a key again.
    reader.skipLineFeed();
    EXPECT_EQ(takeAll(reader), (std::vector<Key>{"x", "\n"}));
  }
  {
    ScriptedKeyboard keyboard("\r\n\n");
    KeyReader reader(keyboard, false);
    EXPECT_EQ(reader.next(-1), "\r");
    reader.skipLineFeed();
    EXPECT_EQ(takeAll(reader), std::vector<Key>{"\n"}) << "one line feed is dropped, not all";
  }
  {
    // The line feed arrives with a later read.
    ScriptedKeyboard keyboard(std::vector<std::string>{"\r", "\ny"});
    KeyReader reader(keyboard, false);
    EXPECT_EQ(reader.next(-1), "\r");
    reader.skipLineFeed();
    EXPECT_EQ(reader.next(-1), "y");
  }
}

TEST(KeyReader, EndOfInputGivesNoKeyAndNoFurtherReads) {
  for (bool terminal : {false, true}) {
    ScriptedKeyboard keyboard("k");
    KeyReader reader(keyboard, terminal);
    EXPECT_EQ(reader.next(-1), "k");
    EXPECT_FALSE(reader.ended());
    EXPECT_EQ(reader.next(-1), "");
    EXPECT_TRUE(reader.ended());
    // Counted after the read that found the end; from here next and discardWaiting must see that
    // the source has ended and leave it alone.
    const int readsAtEnd = keyboard.readCalls;
    EXPECT_EQ(reader.next(-1), "");
    EXPECT_EQ(reader.next(0), "");
    reader.discardWaiting();
    EXPECT_EQ(keyboard.readCalls, readsAtEnd) << "terminal " << terminal;
  }
}

TEST(KeyReader, PollSeesNoKeyWithoutEndingTheInput) {
  ScriptedKeyboard keyboard(std::vector<std::string>{ScriptedKeyboard::kPause, "z"});
  KeyReader reader(keyboard, true);
  EXPECT_EQ(reader.next(0), "");
  EXPECT_FALSE(reader.ended());
  EXPECT_EQ(keyboard.timeouts, std::vector<int>{0});
  EXPECT_EQ(reader.next(0), "z");
}

TEST(KeyReader, DiscardWaitingDropsTypedKeysButNotLaterOnes) {
  ScriptedKeyboard keyboard(
      std::vector<std::string>{"ab", "cd\x1b[", ScriptedKeyboard::kPause, ScriptedKeyboard::kPause, "z"});
  KeyReader reader(keyboard, true);
  EXPECT_EQ(reader.next(-1), "a");
  // Clears the queued b, then polls and gets c, d and an open "ESC [". The first pause answers the
  // wait for the rest of that sequence, which is dropped; the second answers the next poll, and
  // finding no key there ends the loop before z is read.
  reader.discardWaiting();
  EXPECT_EQ(reader.next(-1), "z");
}

}  // namespace

}  // namespace lumvane
