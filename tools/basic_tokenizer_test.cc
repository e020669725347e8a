#include "tools/basic_tokenizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tables/hex_digits.h"

namespace lumvane {

namespace {

// Takes unsigned values so that tokens above $7F and character literals can stand in one list.
// Each value is appended as one char, so a 0 in the list becomes a real byte and does not end the
// string.
std::string bytes(std::initializer_list<unsigned> values) {
  std::string text;
  for (unsigned value : values) text += static_cast<char>(value);
  return text;
}

// Makes a mismatch readable, since most of these bytes are not printable.
std::string hex(const std::string& data) {
  std::string text;
  // The loop variable must be unsigned: with a signed char, $99 would be negative and c >> 4 would
  // not be 9.
  for (unsigned char c : data) {
    if (!text.empty()) text += ' ';
    text += upperHexDigit(c >> 4);
    // The whole byte is passed here, so this relies on upperHexDigit looking at the low four bits
    // alone: $99 gives its second 9 that way.
    text += upperHexDigit(c);
  }
  return text;
}

// Holds the character tables for the read-back checks and gives the cases a way to look at a
// line's body alone.
class BasicTokenizerTest : public ::testing::Test {
 protected:
  BasicTokenizerTest() : tables_(&charTables()) {}

  // The body bytes of a one-line program "10 <text>", or the error text.
  std::string body(const std::string& text) const {
    const TokenizedProgram program = BasicTokenizer(lineCruncher()).tokenize("10 " + text);
    // The error comes back in place of the body, so a source that is refused fails the comparison
    // with the expected bytes instead of passing unnoticed.
    if (!program.ok()) return "error: " + program.error;
    // load address, link, line number ... end byte, end link
    return program.bytes.substr(6, program.bytes.size() - 6 - 3);
  }

  const CharTables* tables_;
};

// The link is the load address plus the record: $1001 + 2 link bytes + 2 number bytes + 6 body
// bytes + 1 end byte = $100C, stored low byte first as 0C 10.
TEST_F(BasicTokenizerTest, PrintLineGivesTheRecordTheMachineSaves) {
  const TokenizedProgram program = tokenizeBasic("10 PRINT \"HI\"\n");
  ASSERT_TRUE(program.ok()) << program.error;
  EXPECT_EQ(hex(program.bytes), "01 10 0C 10 0A 00 99 20 22 48 49 22 00 00 00");
}

// A load address other than the default shows that links are counted from the argument. The source
// also covers the largest line number, 65535, and a last line without a newline.
TEST_F(BasicTokenizerTest, LinksPointAtTheNextLineFromTheLoadAddress) {
  const TokenizedProgram program = tokenizeBasic("10 END\n20 PRINT\n65535 REM", 0x0401);
  ASSERT_TRUE(program.ok()) << program.error;
  EXPECT_EQ(hex(program.bytes),
            "01 04 "
            "07 04 0A 00 80 00 "  // $0401: link $0407, line 10, END
            "0D 04 14 00 99 00 "  // $0407: link $040D, line 20, PRINT
            "13 04 FF FF 8F 00 "  // $040D: link $0413, line 65535, REM
            "00 00");
}

// An empty program is still a file: the load address followed at once by the two zero bytes of the
// end link. Source lines that hold nothing but blanks or a carriage return make no record.
TEST_F(BasicTokenizerTest, EmptySourceIsAnEmptyProgram) {
  EXPECT_EQ(hex(tokenizeBasic("").bytes), "01 10 00 00");
  EXPECT_EQ(hex(tokenizeBasic("\n  \r\n\n").bytes), "01 10 00 00");
}

TEST_F(BasicTokenizerTest, EveryBlankIsKeptButTheIndentAndTheOneAfterTheNumber) {
  // CR LF source; the blanks before the number are the source's, one blank parts the number from
  // the text, and every other blank is the program's, at the end of the line too.
  const TokenizedProgram program = tokenizeBasic("  10   print  a  \r\n20\r\n30CLR\n");
  ASSERT_TRUE(program.ok()) << program.error;
  EXPECT_EQ(hex(program.bytes),
            "01 10 "
            "0E 10 0A 00 20 20 99 20 20 41 20 20 00 "  // "  PRINT  A  "
            "13 10 14 00 00 "                          // an empty line 20
            "19 10 1E 00 9C 00 "                       // no blank after 30: CLR is crunched
            "00 00");
}

// The LOAD line may follow blank lines, be indented and be written in any case. It wins over the
// argument: the second source is given $1201 but is built for $0801.
TEST_F(BasicTokenizerTest, LoadAddressLineOfAListingGivesTheLoadAddress) {
  EXPECT_EQ(hex(tokenizeBasic("LOAD address $1201\r\n10 END\r\n").bytes), "01 12 07 12 0A 00 80 00 00 00");
  EXPECT_EQ(hex(tokenizeBasic("\n  load ADDRESS $0801  \n10 END\n", 0x1201).bytes),
            "01 08 07 08 0A 00 80 00 00 00");
  // Without it the address given is used; after the first line it is no line of the program.
  EXPECT_EQ(hex(tokenizeBasic("10 END\n", 0x1201).bytes), "01 12 07 12 0A 00 80 00 00 00");
  EXPECT_EQ(tokenizeBasic("10 END\nLOAD address $1201\n").error, "a line must start with its line number");
}

TEST_F(BasicTokenizerTest, FallingOrRepeatedNumbersAreKeptInOrderWithAWarning) {
  const TokenizedProgram program = tokenizeBasic("20 END\n10 END\n10 END\n30 END\n");
  ASSERT_TRUE(program.ok()) << program.error;
  // The links still rise by 6 for each record ($1007, $100D, $1013, $1019), because they follow
  // the position in memory and not the line numbers.
  EXPECT_EQ(hex(program.bytes),
            "01 10 07 10 14 00 80 00 0D 10 0A 00 80 00 13 10 0A 00 80 00 19 10 1E 00 80 00 00 00");
  ASSERT_EQ(program.warnings.size(), 2u);
  EXPECT_EQ(program.warnings[0].line, 2u);
  EXPECT_EQ(program.warnings[0].text,
            "line 10 comes after line 20: kept in this order, as the machine would not");
  EXPECT_EQ(program.warnings[1].line, 3u);
  EXPECT_EQ(program.warnings[1].text,
            "line 10 comes after line 10: kept in this order, as the machine would not");
}

// The three notations share one 16-bit range. The refused texts sit at its edges: a prefix without
// digits, five hexadecimal digits, 65536 as the first decimal too large, a stray letter and a
// sign.
TEST(ParseLoadAddress, TakesHexWithDollarOrPrefixAndDecimal) {
  unsigned address = 0;
  EXPECT_TRUE(parseLoadAddress("$1201", address));
  EXPECT_EQ(address, 0x1201u);
  EXPECT_TRUE(parseLoadAddress("0x0801", address));
  EXPECT_EQ(address, 0x0801u);
  EXPECT_TRUE(parseLoadAddress("4097", address));
  EXPECT_EQ(address, 0x1001u);
  for (const char* bad : {"", "$", "$12345", "0x", "65536", "12a", "$G0", "-1"})
    EXPECT_FALSE(parseLoadAddress(bad, address)) << bad;
}

// The expected bytes are a std::string built by bytes(), so they can hold any code.
struct CrunchCase {
  const char* text;
  std::string expected;
};

// Keywords are found without regard to word limits, so TOTAL becomes the token of TO followed by
// TAL. Where one keyword begins another the longer one wins: PRINT# is $98 and not $99 followed by
// #. TAB( takes its bracket into the token $A3, while SIN leaves the bracket in the text.
TEST_F(BasicTokenizerTest, CrunchesKeywordsAsTheMachineDoes) {
  const CrunchCase cases[] = {
      {"PRINT#1,A", bytes({0x98, '1', ',', 'A'})},
      {"INPUT#1:INPUT A", bytes({0x84, '1', ':', 0x85, ' ', 'A'})},
      {"GOTO10", bytes({0x89, '1', '0'})},
      {"GO TO 10", bytes({0xCB, ' ', 0xA4, ' ', '1', '0'})},
      {"?A;", bytes({0x99, 'A', ';'})},
      {"IFX>YTHEN", bytes({0x8B, 'X', 0xB1, 'Y', 0xA7})},
      {"A=B^2+C*D/E-F", bytes({'A', 0xB2, 'B', 0xAE, '2', 0xAA, 'C', 0xAC, 'D', 0xAD, 'E', 0xAB, 'F'})},
      {"A<>B", bytes({'A', 0xB3, 0xB1, 'B'})},
      {"TOTAL=1", bytes({0xA4, 'T', 'A', 'L', 0xB2, '1'})},  // a keyword inside a name is crunched
      {"X=SIN(1)+TAB(2)", bytes({'X', 0xB2, 0xBF, '(', '1', ')', 0xAA, 0xA3, '2', ')'})},
      {"A$=LEFT$(B$,1)", bytes({'A', '$', 0xB2, 0xC8, '(', 'B', '$', ',', '1', ')'})},
      {"1E3TO", bytes({'1', 'E', '3', 0xA4})},
      {"GRAPHIC 2:SCNCLR", bytes({0xCD, ' ', '2', ':', 0xCE})},
      {"CIRCLE DRAW COLOR SOUND", bytes({0xCF, ' ', 0xD0, ' ', 0xD2, ' ', 0xD4})},
      {"KEY REGION POINT CHAR PAINT", bytes({0xCC, ' ', 0xD1, ' ', 0xD3, ' ', 0xD5, ' ', 0xD6})},
      {"RPOT RPEN RSND RCOLR RGR RJOY RDOT",
       bytes({0xD7, ' ', 0xD8, ' ', 0xD9, ' ', 0xDA, ' ', 0xDB, ' ', 0xDC, ' ', 0xDD})},
      {"A={PI}", bytes({'A', 0xB2, 0xFF})},
  };
  for (const CrunchCase& c : cases) EXPECT_EQ(hex(body(c.text)), hex(c.expected)) << c.text;
}

// Three states switch crunching off, and they end differently. A quote ends at the next quote or
// the end of the line, REM runs to the end of the line past any colon, and DATA ends at a colon
// outside quotes. The colon in "A:B" therefore leaves DATA on, and the OR after the next colon
// becomes $B0.
TEST_F(BasicTokenizerTest, NothingIsCrunchedInQuotesAfterRemOrInData) {
  const CrunchCase cases[] = {
      {"PRINT \"PRINT?\"", bytes({0x99, ' ', '"', 'P', 'R', 'I', 'N', 'T', '?', '"'})},
      {"PRINT \"TO", bytes({0x99, ' ', '"', 'T', 'O'})},  // a quote open to the end of the line
      {"REM GOTO ?", bytes({0x8F, ' ', 'G', 'O', 'T', 'O', ' ', '?'})},
      {"REM \"A\":END", bytes({0x8F, ' ', '"', 'A', '"', ':', 'E', 'N', 'D'})},
      {"DATA TO,ON:END", bytes({0x83, ' ', 'T', 'O', ',', 'O', 'N', ':', 0x80})},
      {"DATA \"A:B\",OR:OR", bytes({0x83, ' ', '"', 'A', ':', 'B', '"', ',', 'O', 'R', ':', 0xB0})},
      {"A$=\"X\"+B$", bytes({'A', '$', 0xB2, '"', 'X', '"', 0xAA, 'B', '$'})},
  };
  for (const CrunchCase& c : cases) EXPECT_EQ(hex(body(c.text)), hex(c.expected)) << c.text;
}

// One mnemonic can have two codes, chosen by the quotes before it. In these cases $A0 and $A1 move
// up by $40 outside quotes ({C=K}: $A1 to $E1), while $C1 and $DF move down by $60 ({^A}: $C1 to
// $61). A quote written as {$22} switches sides as a typed one does, which is why {CLR} is
// accepted between two of them.
TEST_F(BasicTokenizerTest, MnemonicsBecomeTheirCodesOnEachSideOfTheQuotes) {
  const CrunchCase cases[] = {
      {"\"{CLR}{RVS ON}{RED}{DOWN}{C=K}{^A}\"", bytes({'"', 0x93, 0x12, 0x1C, 0x11, 0xA1, 0xC1, '"'})},
      {"\"{rvs off}{RVSOFF}{F1}{^SPC}{C=*}\"", bytes({'"', 0x92, 0x92, 0x85, 0xA0, 0xDF, '"'})},
      {"\"^{U ARROW}{L ARROW}{POUND}{PI}\"", bytes({'"', 0x5E, 0x5E, 0x5F, 0x5C, 0xFF, '"'})},
      {"\"{$01}{$e1}\"", bytes({'"', 0x01, 0xE1, '"'})},
      // Outside quotes a graphics character takes its other code: $A0-$DF are keywords there.
      {"{RVS ON}{POUND}{U ARROW}", bytes({0x12, 0x5C, 0x5E})},
      {"REM {C=K}{^A}{^SPC}{C=*}", bytes({0x8F, ' ', 0xE1, 0x61, 0xE0, 0x7F})},
      // In a REM the quotes still decide the side, as they do for the listing.
      {"REM \"{C=K}\"{C=K}", bytes({0x8F, ' ', '"', 0xA1, '"', 0xE1})},
      {"{$22}{CLR}{$22}", bytes({'"', 0x93, '"'})},
  };
  for (const CrunchCase& c : cases) EXPECT_EQ(hex(body(c.text)), hex(c.expected)) << c.text;
}

// A number alone in braces is a decimal code, so {147} is $93, but a number beside a name is a
// repeat count: {DOWN*3} and {3 DOWN} give three $11 bytes each. In {C=* * 2} the first asterisk
// belongs to the name and the second starts the count, giving $7F twice.
TEST_F(BasicTokenizerTest, NotationsOfOtherToolsReadAsTheListingsNames) {
  const CrunchCase cases[] = {
      {"\"{clr}{rvs on}{CBM-K}{SHIFT-A}{cbm-pound}{Shift-@}\"",
       bytes({'"', 0x93, 0x12, 0xA1, 0xC1, 0xA8, 0xBA, '"'})},
      {"\"{$93}{$e1}{147}{5}\"", bytes({'"', 0x93, 0xE1, 0x93, 0x05, '"'})},
      {"\"{DOWN*3}{3 DOWN}{2rght}{$20*2}{c=k * 2}\"",
       bytes({'"', 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1D, 0x1D, 0x20, 0x20, 0xA1, 0xA1, '"'})},
      {"\"{yellow}{BLACK}{white}{cyan}{purple}{green}{blue}{clear}\"",
       bytes({'"', 0x9E, 0x90, 0x05, 0x9F, 0x9C, 0x1E, 0x1F, 0x93, '"'})},
      {"\"{rvon}{rvof}{reverse on}{insert}{delete}{swlc}{swuc}\"",
       bytes({'"', 0x12, 0x92, 0x12, 0x94, 0x14, 0x0E, 0x8E, '"'})},
      {"\"{shift-space}{SHIFT-RETURN}{return}{space}{up arrow}{left arrow}\"",
       bytes({'"', 0xA0, 0x8D, 0x0D, 0x20, 0x5E, 0x5F, '"'})},
      // Outside quotes the names take the codes the listing shows there, as the listing's own do.
      {"{CBM-K}{shift-a}{C=* * 2}{home}", bytes({0xE1, 0x61, 0x7F, 0x7F, 0x13})},
  };
  for (const CrunchCase& c : cases) EXPECT_EQ(hex(body(c.text)), hex(c.expected)) << c.text;
}

TEST_F(BasicTokenizerTest, EveryMnemonicOfTheInsideTableReadsBackAsItsCode) {
  // Code 0 is left out because it ends a line and cannot stand in one.
  for (unsigned code = 1; code < kCodeCount; ++code) {
    const std::string entry(tables_->textEntry(static_cast<std::uint8_t>(code), true));
    // Entries that are not brace mnemonics are passed over. So is {SYM}, which stands for many
    // codes and cannot be turned back into one.
    if (entry.size() < 3 || entry.front() != '{' || entry == "{SYM}") continue;
    // The opening quote puts the tokenizer on the inside; it need not be closed, and it is the
    // first byte of the expected body.
    EXPECT_EQ(hex(body("\"" + entry)), hex(bytes({'"', code}))) << entry;
  }
}

// The counterpart for text without a quote before it. Keywords are also entries of this table, but
// they do not begin with a brace and are checked separately.
TEST_F(BasicTokenizerTest, EveryMnemonicOfTheOutsideTableReadsBackAsItsCode) {
  for (unsigned code = 1; code < kCodeCount; ++code) {
    const std::string entry(tables_->textEntry(static_cast<std::uint8_t>(code), false));
    if (entry.size() < 3 || entry.front() != '{' || entry == "{SYM}") continue;
    EXPECT_EQ(hex(body(entry)), hex(bytes({code}))) << entry;
  }
}

// Links the two codes of a graphics character through the picture: the code written outside quotes
// must show the same bitmap there as the original code shows inside.
TEST_F(BasicTokenizerTest, GraphicsOutsideQuotesShowTheSamePictureAsInside) {
  int checked = 0;
  for (unsigned code = 0xA1; code <= 0xDF; ++code) {
    const std::string entry(tables_->textEntry(static_cast<std::uint8_t>(code), true));
    if (code == 0xBF || entry == "{SYM}") continue;  // {C=B} has no second code
    const std::string outside = body("REM " + entry);
    // The body must be the REM token, the blank and one code. A refused mnemonic would give the
    // longer error text and stop here, before index 2 is read.
    ASSERT_EQ(outside.size(), 3u) << entry << ": " << outside;
    const auto outsideCode = static_cast<unsigned char>(outside[2]);
    const int picture = tables_->htmlEntry(static_cast<std::uint8_t>(code), true, true).image;
    const int outsidePicture = tables_->htmlEntry(outsideCode, true, false).image;
    // Without this check two codes that both lack a picture would compare equal as -1.
    EXPECT_NE(picture, -1) << entry;
    EXPECT_EQ(outsidePicture, picture) << entry;
    // A code that is a keyword outside quotes would be listed as that word and not as the
    // character.
    EXPECT_FALSE(tables_->isKeyword(outsideCode)) << entry;
    ++checked;
  }
  // $A1 to $DF is 63 codes, less $BF leaves 62. The count fails if further entries turn into {SYM}
  // and are skipped without notice.
  EXPECT_EQ(checked, 62);
}

// Takes the spellings from the outside table, where $80 to $DD are keywords, and expects one byte
// for each. A keyword that was split by a shorter one would give more bytes.
TEST_F(BasicTokenizerTest, EveryKeywordReadsBackAsItsToken) {
  for (unsigned code = 0x80; code <= 0xDD; ++code) {
    const std::string spelling(tables_->textEntry(static_cast<std::uint8_t>(code), false));
    EXPECT_EQ(hex(body(spelling)), hex(bytes({code}))) << spelling;
  }
}

struct ErrorCase {
  const char* source;
  std::size_t line;
  const char* message;
};

TEST_F(BasicTokenizerTest, MistakesAreNamedWithTheirSourceLine) {
  const ErrorCase cases[] = {
      {"10 PRINT \"{CLS}\"", 1, "unknown mnemonic {CLS}"},
      {"10 REM\n\n30 PRINT \"{CLR\"", 3, "a { without its closing }"},
      {"10 PRINT \"{SYM}\"", 1, "{SYM} stands for many codes: write the one meant as {$hh}"},
      {"10 PRINT \"{$00}\"", 1, "{$00} cannot stand in a line: the byte 0 ends it"},
      {"10 PRINT \"{$G1}\"", 1, "bad byte mnemonic {$G1}: write two hexadecimal digits, as in {$E1}"},
      {"10 PRINT {CLR}", 1,
       "{CLR} is a character only inside quotes: outside them its code $93 is the keyword LOAD"},
      {"10 A{C=B}", 1,
       "{C=B} is a character only inside quotes: outside them its code $BF is the keyword SIN"},
      {"10 PRINT \"A\\B\"", 1, "'\\' ($5C) is not a VIC-20 character; the pound sign is {POUND}"},
      {"10 A_=1", 1, "'_' ($5F) is not a VIC-20 character; the left arrow is {L ARROW}"},
      {"10 PRINT\tA", 1, "a tab is not a VIC-20 character; write a brace mnemonic or {$hh}"},
      {"10 PRINT \"\xC3\xA9\"", 1, "the byte $C3 is not a VIC-20 character; write a brace mnemonic or {$hh}"},
      {"10 END\nPRINT", 2, "a line must start with its line number"},
      {"10 PRINT \"{SYM*3}\"", 1, "{SYM*3} stands for many codes: write the one meant as {$hh}"},
      {"10 PRINT \"{0 DOWN}\"", 1, "bad repeat count in {0 DOWN}: write 1 to 255"},
      {"10 PRINT \"{DOWN*256}\"", 1, "bad repeat count in {DOWN*256}: write 1 to 255"},
      {"10 PRINT \"{256}\"", 1, "bad byte mnemonic {256}: a decimal code is 1 to 255"},
      {"10 PRINT \"{0}\"", 1, "{0} cannot stand in a line: the byte 0 ends it"},
      {"65536 END", 1, "the line number is larger than 65535"},
  };
  for (const ErrorCase& c : cases) {
    const TokenizedProgram program = tokenizeBasic(c.source);
    EXPECT_FALSE(program.ok()) << c.source;
    EXPECT_EQ(program.error, c.message) << c.source;
    EXPECT_EQ(program.errorLine, c.line) << c.source;
    // A failed source leaves no bytes behind, so a partly built program cannot be taken for a
    // finished one.
    EXPECT_EQ(program.bytes, "") << c.source;
  }
}

TEST_F(BasicTokenizerTest, ProgramMustEndBelowTheTopOfMemory) {
  // At $FFF0: a record of 4 + 7 + 1 bytes ends at $FFFC, and the end link fits up to $FFFE.
  EXPECT_TRUE(tokenizeBasic("10 REM12345\n", 0xFFF0).ok());
  const TokenizedProgram program = tokenizeBasic("10 REM12345\n20 END\n", 0xFFF0);
  EXPECT_EQ(program.error, "the program runs past address $FFFF");
  EXPECT_EQ(program.errorLine, 2u);
}

}  // namespace

}  // namespace lumvane
