/*
 * Runs ProgramWalker over small programs spelled in hexadecimal and compares what the listings
 * receive with lists of strings. walk() joins the parts: a RecordingListing turns each call into a
 * log entry, a ScriptedStop answers the stop questions, and the reader's final position shows how
 * much was consumed. describe() writes a line's runs as words, and framed() adds the head, load
 * address and foot that surround the expected lines. The last two tests build their own listings,
 * to check the order among several and what happens when one throws.
 */
#include "decode/program_walker.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "run_error.h"
#include "testing/reader_position.h"

namespace lumvane {

namespace {

// "01 10 0c 10" -> the bytes 0x01 0x10 0x0C 0x10.
std::string hexBytes(const std::string& text) {
  std::string bytes;
  // A step takes either one blank or two digits, so blanks may stand between pairs but not inside
  // one. An empty text gives no bytes, which stands for an empty file.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return bytes;
}

// Printable ASCII as itself, any other byte as \xNN.
std::string shownBytes(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    // Without the cast a byte from 0x80 on could be negative where char is signed, and 0x99 would
    // be printed as a long row of F digits rather than \x99.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      // An escape takes four characters and the closing zero, so eight bytes are enough.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

// A line as words: the number text, then each run, e.g. "10 | out(\x99 ) open in(HI) close".
// A body cut by the size limit ends in "| cut"; a quote left open adds "| in quote".
std::string describe(const ProgramLine& line) {
  std::string text = std::string(line.numberText.view()) + "|";
  std::size_t bytes = 0;
  for (const LineRun& run : line) {
    bytes += run.bytes.size();
    switch (run.kind) {
      case LineRun::kOutside:
        text += " out(" + shownBytes(run.bytes) + ")";
        break;
      case LineRun::kInside:
        text += " in(" + shownBytes(run.bytes) + ")";
        break;
      case LineRun::kOpeningQuote:
        // A quote run shows its bytes when they are anything but one quote, so a run split at the
        // wrong place cannot match the plain word "open".
        text += run.bytes == "\"" ? " open" : " open(" + shownBytes(run.bytes) + ")";
        break;
      case LineRun::kClosingQuote:
        text += run.bytes == "\"" ? " close" : " close(" + shownBytes(run.bytes) + ")";
        break;
    }
    // Marks a break of the rule that no run is empty. The expected strings do not hold these
    // words, so such a run fails the comparison.
    if (run.bytes.empty()) text += "(empty run)";
  }
  // The run lengths are added up independently of byteCount; the two are written out when they
  // differ, which again spoils the match.
  if (bytes != line.byteCount)
    text += " | byteCount " + std::to_string(line.byteCount) + " of " + std::to_string(bytes);
  if (line.endsInQuote()) text += " | in quote";
  if (!line.ended) text += " | cut";
  return text;
}

// Writes down every part it is given, to a log that several listings may share.
class RecordingListing : public Listing {
 public:
  // The log is held by reference: it must outlive the listing, and listings that share it leave
  // their entries in the order of the calls.
  RecordingListing(std::vector<std::string>& log, std::string name = "")
      : log_(log), name_(std::move(name)) {}

  void writeHead() override { note("head"); }
  void writeLoadAddress(std::string_view loadAddressLine) override { note(std::string(loadAddressLine)); }
  void writeLine(const ProgramLine& line) override { note(describe(line)); }
  void writeFoot() override { note("foot"); }

 private:
  // Without a name the parts stand bare, as framed() builds them; a name is put in front to tell
  // listings apart in one log.
  void note(const std::string& part) { log_.push_back(name_.empty() ? part : name_ + ": " + part); }

  std::vector<std::string>& log_;
  std::string name_;
};

// Answers the stop questions from a script, then goes on; counts the questions.
class ScriptedStop : public StopQuestion {
 public:
  explicit ScriptedStop(std::deque<bool> answers = {}) : answers_(std::move(answers)) {}

  bool stopAfterLine() override {
    ++questions;
    // A script that has run out means "go on", so an empty one lets the walk reach the end link.
    // The question is counted before this test and so counts either way.
    if (answers_.empty()) return false;
    const bool stop = answers_.front();
    answers_.pop_front();
    return stop;
  }

  int questions = 0;

 private:
  std::deque<bool> answers_;
};

// One walk into one recording listing.
struct Walk {
  std::vector<std::string> log;
  int questions = 0;
  std::string error;  // the message of the RunError that ended the walk, if any
  std::size_t position = 0;
};

Walk walk(const std::string& file, std::deque<bool> stops = {}) {
  Walk result;
  RecordingListing listing(result.log);
  ScriptedStop stop(std::move(stops));
  // Declared outside the try block, so that the position can still be read after a failed walk.
  ProgramFileReader reader(file);
  const std::vector<Listing*> listings{&listing};
  try {
    // The walker is a temporary that refers to the reader, the listings and the stop question; all
    // three outlive this statement.
    ProgramWalker(reader, listings, stop).walkProgram();
  } catch (const RunError& error) {
    // The error is kept as text rather than passed on, so a test can also look at what was logged
    // before the failure.
    result.error = error.what();
  }
  result.questions = stop.questions;
  result.position = readerPosition(reader);
  return result;
}

// The parts of a whole walk: head, load address line, `lines` and the foot.
std::vector<std::string> framed(const std::string& loadAddress, std::vector<std::string> lines,
                                bool footed = true) {
  std::vector<std::string> parts = {"head", "LOAD address $" + loadAddress};
  parts.insert(parts.end(), lines.begin(), lines.end());
  // A walk that ends in an error leaves out the foot, since the exception passes over the loop
  // that writes it.
  if (footed) parts.push_back("foot");
  return parts;
}

// 10 PRINT "HI"
const std::string kPrintHi = hexBytes("01 10 0c 10 0a 00 99 20 22 48 49 22 00 00 00");
// Three lines "10 A", "20 B", "30 C".
const std::string kThreeLines = hexBytes("01 10 01 01 0a 00 41 00 01 01 14 00 42 00 01 01 1e 00 43 00 00 00");

}  // namespace

TEST(ProgramWalker, PrintHiLineIsSplitAtItsQuotes) {
  const Walk result = walk(kPrintHi);
  EXPECT_EQ(result.log, framed("1001", {"10 | out(\\x99 ) open in(HI) close"}));
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.questions, 2) << "one after the line, one after the end link";
}

TEST(ProgramWalker, LoadAddressIsFourUpperCaseHexDigits) {
  const struct {
    const char* file;
    const char* address;
  } cases[] = {
      {"", "0000"}, {"01 10 00 00", "1001"}, {"01 04 00 00", "0401"}, {"ab cd 00 00", "CDAB"}, {"ff", "00FF"},
  };
  // The low byte comes first, so "ab cd" is $CDAB. Past the end of the file the reader supplies
  // zeros: "ff" becomes $00FF, and the empty file gives address 0 and then a link of 0, which ends
  // the walk without a line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Walk result = walk(hexBytes(c.file));
    EXPECT_EQ(result.log, framed(c.address, {}));
    EXPECT_EQ(result.error, "");
  }
  EXPECT_EQ(loadAddressLineOf(0xBEEF), "LOAD address $BEEF");
  EXPECT_EQ(loadAddressLineOf(0x000A), "LOAD address $000A");
}

TEST(ProgramWalker, LineNumberTextIsDecimalAndOneBlank) {
  const struct {
    unsigned number;
    const char* text;
  } cases[] = {{0, "0 "}, {7, "7 "}, {10, "10 "}, {1000, "1000 "}, {12345, "12345 "}, {65535, "65535 "}};
  // The digits are made in pairs from the right, so the cases cover both ways to finish: 10 and
  // 1000 are filled by whole pairs, while 0, 7, 12345 and 65535 need a single leading digit at the
  // end.
  for (const auto& c : cases) {
    const LineNumberText text(c.number);
    EXPECT_EQ(text.view(), c.text);
    EXPECT_EQ(text.size(), std::string_view(c.text).size());
    EXPECT_EQ(text.data(), text.view().data());
    // The longest text is "65535 ", six bytes in a room of eight.
    EXPECT_LE(text.size(), LineNumberText::kRoom);
  }
}

TEST(ProgramWalker, LineNumbersZeroAndTopShowInFull) {
  // A line number of 0 is an ordinary record, as only a link of 0 ends the program. Both bodies
  // are empty, hence nothing after the bar.
  const Walk result = walk(hexBytes("01 10 01 01 00 00 00 01 01 ff ff 00 00 00"));
  EXPECT_EQ(result.log, framed("1001", {"0 |", "65535 |"}));
}

TEST(ProgramWalker, ShortFilesEndAtTheZerosPastTheEnd) {
  const struct {
    const char* what;
    const char* file;
    std::vector<std::string> lines;
  } cases[] = {
      {"cut inside a body", "01 10 0c 10 0a 00 99 20", {"10 | out(\\x99 )"}},
      {"cut inside a quote", "01 10 0c 10 0a 00 22 48", {"10 | open in(H) | in quote"}},
      {"cut after the first byte of a link", "01 10 0c 10 0a 00 41 00 0c", {"10 | out(A)", "0 |"}},
      {"cut after a link", "01 10 0c 10", {"0 |"}},
  };
  // The zeros past the end serve in turn as end byte, line number and link. A lone link byte 0c
  // reads as 0x000C, which is not 0, so one more record follows: line number 0 with an empty body.
  // The link after that is 0 and ends the walk.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Walk result = walk(hexBytes(c.file));
    EXPECT_EQ(result.log, framed("1001", c.lines));
    EXPECT_EQ(result.error, "");
  }
}

TEST(ProgramWalker, QuotesAlternateAndEachIsARunOfItsOwn) {
  const struct {
    const char* body;
    const char* runs;
  } cases[] = {
      {"", ""},
      {"41", " out(A)"},
      {"22", " open | in quote"},
      {"22 22", " open close"},
      {"22 22 93", " open close out(\\x93)"},
      {"22 41 93", " open in(A\\x93) | in quote"},
      {"41 22 42 22 43", " out(A) open in(B) close out(C)"},
      {"99 22 22 22 41", " out(\\x99) open close open in(A) | in quote"},
      {"22 41 22 22 42 22", " open in(A) close open in(B) close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // The three zeros are the end byte of the body and the two bytes of the end link.
    const Walk result = walk(hexBytes("01 10 01 01 0a 00 ") + hexBytes(c.body) + std::string(3, '\0'));
    EXPECT_EQ(result.log, framed("1001", {std::string("10 |") + c.runs}));
  }
}

TEST(ProgramWalker, NextLineStartsOutsideQuotesWhateverTheLastLeftOpen) {
  const Walk result = walk(hexBytes("01 10 01 01 0a 00 22 41 93 00 01 01 14 00 41 93 00 00 00"));
  EXPECT_EQ(result.log, framed("1001", {"10 | open in(A\\x93) | in quote", "20 | out(A\\x93)"}));
}

TEST(ProgramWalker, LongBodyIsOneRunPerQuoteSide) {
  // Longer than a line can be typed, as in a damaged file.
  const std::string body =
      std::string(300, 'A') + "\"" + std::string(300, 'B') + "\"" + std::string(300, 'C');
  // The body has 902 bytes and two quotes, and still makes just five runs, since a run is bounded
  // by quotes and not by any length.
  const Walk result = walk(hexBytes("01 10 01 01 0a 00") + body + std::string(3, '\0'));
  EXPECT_EQ(result.log,
            framed("1001", {"10 | out(" + std::string(300, 'A') + ") open in(" + std::string(300, 'B') +
                            ") close out(" + std::string(300, 'C') + ")"}));
}

TEST(ProgramWalker, LinkValuesAndBytesAfterTheEndLinkDoNotMatter) {
  const Walk reference = walk(kPrintHi);
  // The link is changed from 0x100C to 0xFFFF. The walk reads records in sequence and does not
  // follow links, so any value but 0 has the same effect.
  const std::string otherLink = hexBytes("01 10 ff ff 0a 00 99 20 22 48 49 22 00 00 00");
  const std::string trailing = kPrintHi + hexBytes("01 01 14 00 41 00 00 00 ff");
  for (const std::string& file : {otherLink, trailing}) {
    const Walk result = walk(file);
    EXPECT_EQ(result.log, reference.log);
    EXPECT_EQ(result.position, kPrintHi.size()) << "nothing past the end link is read";
  }
}

TEST(ProgramWalker, StopAfterALineEndsTheWalkThereWithTheFoot) {
  const struct {
    std::deque<bool> stops;
    std::size_t linesListed;
    int questions;  // one after each line record, the end link's included
  } cases[] = {
      {{}, 3, 4},
      {{true}, 1, 1},
      {{false, true}, 2, 2},
      {{false, false, true}, 3, 3},  // stopped after the last line: the end link is not read
      {{false, false, false, true}, 3, 4},
  };
  const std::vector<std::string> allLines = {"10 | out(A)", "20 | out(B)", "30 | out(C)"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linesListed);
    const Walk result = walk(kThreeLines, c.stops);
    // The foot is expected in every case: a stop leaves the loop in the normal way, unlike an
    // error.
    EXPECT_EQ(result.log,
              framed("1001", std::vector<std::string>(allLines.begin(), allLines.begin() + c.linesListed)));
    // The stop question comes before the test for the end link. The last script therefore has its
    // fourth answer used after the end link, where stopping changes nothing.
    EXPECT_EQ(result.questions, c.questions);
    // The load address, six bytes a line, and the end link when its question came.
    EXPECT_EQ(result.position, 2 + 6 * c.linesListed + (c.questions > 3 ? 2 : 0));
  }
}

TEST(ProgramWalker, The32768thByteEndsTheWalkWithBadRecordNumber) {
  const struct {
    const char* what;
    std::size_t bodyLength;
    bool endByte;
    const char* error;
  } cases[] = {
      // 2 + 4 + body + 1 + 2 bytes: the end link's last byte is the 32767th.
      {"program fills the limit exactly", 32758, true, ""},
      {"end link's second byte is the 32768th", 32759, true, "Bad record number"},
      {"body runs past the limit", 40000, false, "Bad record number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = hexBytes("01 10 01 01 0a 00") + std::string(c.bodyLength, 'A');
    if (c.endByte) file += std::string(3, '\0');
    const Walk result = walk(file);
    const bool failed = c.error[0] != '\0';
    EXPECT_EQ(result.error, c.error);
    // A failed read at the limit does not advance the reader, so the position stays at 32767
    // however long the file is.
    EXPECT_EQ(result.position, failed ? 32767u : file.size());
    // The load address, link and line number take 6 bytes, which leaves 32761 of the 40000 body
    // bytes below the limit.
    const std::size_t shownBody = c.endByte ? c.bodyLength : 32767 - 6;
    const std::string line = "10 | out(" + std::string(shownBody, 'A') + ")" + (c.endByte ? "" : " | cut");
    // After the failure the walk writes nothing more, the foot included.
    EXPECT_EQ(result.log, framed("1001", {line}, !failed));
    // A cut body is listed first and then fails on its end byte, before any question is asked.
    // When the end link fails instead, the line before it has already had its question.
    EXPECT_EQ(result.questions, c.endByte ? (failed ? 1 : 2) : 0);
  }
}

TEST(ProgramWalker, EveryListingGetsEachPartInTheOrderGiven) {
  std::vector<std::string> log;
  RecordingListing screen(log, "screen");
  RecordingListing text(log, "text");
  ScriptedStop stop;
  ProgramFileReader reader(kPrintHi);
  const std::vector<Listing*> listings{&screen, &text};
  ProgramWalker(reader, listings, stop).walkProgram();
  const std::vector<std::string> expected = {
      "screen: head",
      "text: head",
      "screen: LOAD address $1001",
      "text: LOAD address $1001",
      "screen: 10 | out(\\x99 ) open in(HI) close",
      "text: 10 | out(\\x99 ) open in(HI) close",
      "screen: foot",
      "text: foot",
  };
  // Each part goes to both listings before the next part is read, so the entries alternate rather
  // than forming two whole listings.
  EXPECT_EQ(log, expected);
}

TEST(ProgramWalker, ListingFailureEndsTheWalkBeforeTheListingsAfterIt) {
  class FullDisk : public Listing {
   public:
    void writeLoadAddress(std::string_view) override {}
    // Thrown on the first line, after the head and the load address have gone to both listings.
    void writeLine(const ProgramLine&) override { throw RunError("Disk full", FaultSite::kWriteListing); }
  };
  std::vector<std::string> log;
  FullDisk full;
  RecordingListing after(log);
  ScriptedStop stop;
  ProgramFileReader reader(kThreeLines);
  const std::vector<Listing*> listings{&full, &after};
  EXPECT_THROW(ProgramWalker(reader, listings, stop).walkProgram(), RunError);
  // The second listing has neither the line nor a foot: the exception leaves the walk at once, and
  // the stop question is not reached either.
  EXPECT_EQ(log, (std::vector<std::string>{"head", "LOAD address $1001"}));
  EXPECT_EQ(stop.questions, 0);
}

}  // namespace lumvane
