/*
 * Pins down when OutputBuffer hands bytes to its sink, in what pieces, and what it still holds
 * afterwards. WriteLog keeps the separate writes where their boundaries matter, while StringSink,
 * given a limit, fails part way through a write. Small capacities let a few characters reach the
 * edge between holding a piece, writing out first and going straight through. The later tests
 * cover reserve() and commit(), which share the same room and the same flush.
 */
#include "io/output_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "run_error.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

/// Keeps every write separately, to see how the bytes were handed over.
class WriteLog : public ByteSink {
 public:
  // The bytes are copied into a string because the view may point into the buffer, which later
  // appends overwrite.
  void writeBytes(std::string_view bytes) override { writes.emplace_back(bytes); }

  std::string joined() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }

  std::vector<std::string> writes;
};

// Makes repeatable bytes in which a lost or swapped piece shows: size 3 and seed 1 give 1, 8, 15.
// As 7 is odd, the values repeat only after 256 positions.
std::string pattern(std::size_t size, std::size_t seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return bytes;
}

TEST(OutputBuffer, SmallWritesAreHeldUntilFlush) {
  WriteLog sink;
  OutputBuffer out(sink, 16);
  out.append("abc");
  out.append('d');
  EXPECT_TRUE(sink.writes.empty());
  EXPECT_EQ(out.pending(), 4u);
  out.flush();
  EXPECT_EQ(sink.writes, std::vector<std::string>{"abcd"});
  EXPECT_EQ(out.pending(), 0u);
  out.flush();
  EXPECT_EQ(sink.writes.size(), 1u) << "nothing held, nothing written";
}

TEST(OutputBuffer, ManyPiecesGoOutInFewFullWrites) {
  WriteLog sink;
  OutputBuffer out(sink, 4096);
  std::string expected;
  for (std::size_t i = 0; i < 1000; ++i) {
    // Lengths run from 1 to 97 and start over, so the pieces meet the end of the buffer at varying
    // offsets.
    const std::string piece = pattern(1 + i % 97, i);
    out.append(piece);
    expected += piece;
  }
  out.flush();
  EXPECT_EQ(sink.joined(), expected);
  // Each write but the last is within one piece of the capacity.
  ASSERT_FALSE(sink.writes.empty());
  // A write happens when a piece of at most 97 bytes does not fit, so at most 96 bytes are free
  // and at least 4000 of the 4096 are held.
  for (std::size_t i = 0; i + 1 < sink.writes.size(); ++i) EXPECT_GT(sink.writes[i].size(), 4096u - 97u) << i;
  // The pieces add up to 47995 bytes; divided by 3999 that is 12, and the 1 added allows for the
  // short last write.
  EXPECT_LE(sink.writes.size(), expected.size() / (4096 - 97) + 1);
}

TEST(OutputBuffer, SingleBytesFillTheBufferBeforeEachWrite) {
  WriteLog sink;
  OutputBuffer out(sink, 1024);
  const std::string bytes = pattern(10000, 3);
  for (char byte : bytes) out.append(byte);
  out.flush();
  EXPECT_EQ(sink.joined(), bytes);
  // 10000 bytes are nine full buffers of 1024 and a rest of 784, which the final flush writes.
  ASSERT_EQ(sink.writes.size(), 10u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(sink.writes[i].size(), 1024u);
}

TEST(OutputBuffer, LargeWriteGoesStraightThroughInOrder) {
  WriteLog sink;
  OutputBuffer out(sink, 64);
  const std::string large = pattern(1000, 1);
  out.append("head");
  // 1000 bytes exceed the 60 left, so "head" is flushed first to keep the order; the piece is also
  // too big for the empty buffer and goes to the sink uncopied.
  out.append(large);
  out.append("tail");
  out.flush();
  EXPECT_EQ(sink.writes, (std::vector<std::string>{"head", large, "tail"}));
}

TEST(OutputBuffer, DefaultCapacityKeepsAMegabyteToSixteenWrites) {
  StringSink sink;
  OutputBuffer out(sink);
  const std::string line = pattern(64, 9);
  // 1024 lines of 64 bytes fill the 64 KiB exactly. A full buffer waits for the next line before
  // it is written, so the loop causes 15 writes and the flush the sixteenth.
  for (int i = 0; i < 16 * 1024; ++i) out.append(line);
  out.flush();
  EXPECT_EQ(sink.bytes.size(), 1024u * 1024u);
  EXPECT_EQ(sink.writes, 16);
}

TEST(OutputBuffer, FlushEmptiesTheBufferEvenWhenTheSinkFails) {
  // The sink takes 5 bytes and then fails, so the write of ten stops half way.
  StringSink sink(5);
  OutputBuffer out(sink, 64);
  out.append("0123456789");
  EXPECT_THROW(out.flush(), RunError);
  EXPECT_EQ(out.pending(), 0u);
  EXPECT_EQ(sink.bytes, "01234");
  const int writesAfterFailure = sink.writes;
  // Nothing is pending, so the sink is not called and its count stays the same.
  out.flush();
  EXPECT_EQ(sink.writes, writesAfterFailure) << "failed bytes are not offered again";
  // The buffer is still usable; the full sink goes on refusing.
  out.append("x");
  EXPECT_EQ(out.pending(), 1u);
  EXPECT_THROW(out.flush(), RunError);
  EXPECT_EQ(out.pending(), 0u);
}

TEST(OutputBuffer, FailureWhileMakingRoomKeepsNothingHeld) {
  StringSink sink(2);
  OutputBuffer out(sink, 8);
  out.append("abcdef");
  // Two bytes are free and six are wanted, so the held bytes are flushed first. That throws before
  // the new piece is copied, and neither piece stays in the buffer.
  EXPECT_THROW(out.append("ghijkl"), RunError);
  EXPECT_EQ(sink.bytes, "ab");
  EXPECT_EQ(out.pending(), 0u);
}

TEST(OutputBuffer, PieceThatFillsTheRoomExactlyIsHeld) {
  // Pieces of one byte and longer, each taking the buffer to its last byte or just past it.
  const struct {
    std::vector<std::string> pieces;
    std::vector<std::string> writes;
  } cases[] = {
      {{"abcdefg", "h"}, {"abcdefgh"}},       {{"abcdefg", "hi"}, {"abcdefg", "hi"}},
      {{"abcdefgh", "i"}, {"abcdefgh", "i"}}, {{"abcd", "efgh", "ijkl"}, {"abcdefgh", "ijkl"}},
      {{"abcdefghi"}, {"abcdefghi"}},  // larger than the buffer: straight through
  };
  for (const auto& c : cases) {
    WriteLog sink;
    OutputBuffer out(sink, 8);
    // With 8 bytes of room, "abcdefg" leaves one free: "h" fits and goes out in the same write,
    // while "hi" forces a write of the seven before it is held.
    for (const std::string& piece : c.pieces) out.append(piece);
    out.flush();
    EXPECT_EQ(sink.writes, c.writes) << c.pieces.size() << " pieces, the first " << c.pieces.front();
  }
}

TEST(OutputBuffer, ReservedRoomIsWrittenInPlaceAndCommitTakesWhatWasPut) {
  WriteLog sink;
  OutputBuffer out(sink, 16);
  out.append("ab");
  // 14 bytes are free, so the position returned follows "ab" directly and nothing is written.
  char* at = out.reserve(10);
  std::memcpy(at, "cdef", 4);
  at += 4;
  // Less than was reserved.
  out.commit(at);
  EXPECT_EQ(out.pending(), 6u);
  EXPECT_TRUE(sink.writes.empty());
  // Goes in right after "cdef": the six reserved bytes left unused are free again and leave no
  // gap.
  out.append("g");
  out.flush();
  EXPECT_EQ(sink.writes, std::vector<std::string>{"abcdefg"});
}

TEST(OutputBuffer, ReserveBeyondTheRoomLeftWritesOutWhatIsHeldFirst) {
  WriteLog sink;
  OutputBuffer out(sink, 16);
  out.append("0123456789");
  // Six bytes are free, one too few. After the flush the existing 16 bytes are enough, so the
  // position is the start of the same buffer.
  char* at = out.reserve(7);
  EXPECT_EQ(sink.writes, std::vector<std::string>{"0123456789"});
  EXPECT_EQ(out.pending(), 0u);
  for (const char c : std::string("abcdefg")) *at++ = c;
  out.commit(at);
  out.flush();
  EXPECT_EQ(sink.writes, (std::vector<std::string>{"0123456789", "abcdefg"}));
}

TEST(OutputBuffer, ReserveAboveTheCapacityGetsRoomForAllOfIt) {
  WriteLog sink;
  OutputBuffer out(sink, 16);
  out.append("head");
  const std::string large = pattern(1000, 5);
  // "head" has to be written before the larger buffer replaces the old one, as the replacement
  // carries nothing over.
  char* at = out.reserve(large.size());
  for (const char c : large) *at++ = c;
  out.commit(at);
  out.flush();
  EXPECT_EQ(sink.writes, (std::vector<std::string>{"head", large}));
  // The larger room stays: half of it held, the other half reserved, and nothing written yet.
  out.append(large.substr(0, 500));
  // Exactly 500 of the 1000 bytes are free, and a request equal to the room left needs no flush.
  at = out.reserve(500);
  EXPECT_EQ(sink.writes.size(), 2u);
  // Committing the position unchanged takes no bytes, so the 500 appended remain the whole count.
  out.commit(at);
  EXPECT_EQ(out.pending(), 500u);
}

TEST(OutputBuffer, FailureWhileReservingKeepsNothingHeld) {
  StringSink sink(3);
  OutputBuffer out(sink, 8);
  out.append("abcdef");
  // Two bytes are free, so the flush comes first and throws; the caller gets no position to write
  // to, and the six held bytes are dropped although the sink took three.
  EXPECT_THROW(out.reserve(5), RunError);
  EXPECT_EQ(sink.bytes, "abc");
  EXPECT_EQ(out.pending(), 0u);
}

}  // namespace

}  // namespace lumvane
