#include "testing/walk_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "decode/listing.h"
#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "io/output_buffer.h"
#include "output/console_listing.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"
#include "run_error.h"
#include "testing/plain_listing.h"
#include "testing/string_sink.h"

// Coverage is counted in the program's code only: the fuzzer is to be led by the walk's branches,
// not by those of the checks, which would cost time on every byte and lead nowhere.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("coverage"))), apply_to = function)
#endif
#include "testing/listing_text.h"

namespace lumvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLimitMessage = "Bad record number";
constexpr std::string_view kBaseName = "fuzz";

// The screen as its text, each line end as CR LF, and beside it the colour of each byte: two strings
// that keep their room from walk to walk, rather than an allocation per piece. It asks for the runs
// and pieces or takes the text alone as it is told, as a terminal and a plain stream do.
class ScreenText : public Screen {
 public:
  explicit ScreenText(WalkOutputs& outputs) : outputs_(outputs) {}

  void setColor(int color) override { color_ = static_cast<char>(color); }
  void write(std::string_view piece) override {
    outputs_.console.append(piece);
    outputs_.colours.append(piece.size(), color_);
  }
  void writeLine(const ScreenLine& line) override {
    const std::string_view text = line.text();
    if (askPieces_) {
      // The runs and the pieces must each lay the text out end to end, none of them empty.
      line.piecesOf(pieces_);
      checkEnds(
          "run", pieces_.runCount(), [this](std::size_t i) { return pieces_.runs()[i].end; }, text.size());
      checkEnds(
          "piece", pieces_.pieceCount(), [this](std::size_t i) { return pieces_.pieceEnds()[i]; },
          text.size());
      checkRuns(text);
      std::size_t start = 0;
      for (std::size_t i = 0; i < pieces_.runCount() && pieces_.runs()[i].end <= text.size(); ++i) {
        color_ = static_cast<char>(pieces_.runs()[i].color);
        if (pieces_.runs()[i].end > start) outputs_.colours.append(pieces_.runs()[i].end - start, color_);
        start = pieces_.runs()[i].end;
      }
    }
    outputs_.console.append(text);
    // Bytes that no piece covers are in no colour, which shows as a difference from the plain listing.
    outputs_.colours.resize(outputs_.console.size(), '\0');
  }
  void endLine() override { write(kLineEnd); }
  void flush() override {}

  bool askPieces_ = true;
  // A walk starts in bright white, the colour that the dialogue leaves.
  char color_ = 15;

 private:
  template <typename EndOf>
  void checkEnds(const char* what, std::size_t count, EndOf endOf, std::size_t size) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (endOf(i) <= start || endOf(i) > size) {
        badPiece(std::string(what) + " " + std::to_string(i) + " ends at " + std::to_string(endOf(i)) +
                 " after " + std::to_string(start));
        return;
      }
      start = endOf(i);
    }
    if (start != size)
      badPiece(std::string(what) + "s end at " + std::to_string(start) + " of " + std::to_string(size));
  }

  // Each run has visible text but the only run of a line of blanks, and none has the colour of the
  // run before it.
  void checkRuns(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < pieces_.runCount(); ++i) {
      const ColorRun& run = pieces_.runs()[i];
      if (run.end <= start || run.end > text.size()) return;
      const bool visible =
          text.substr(start, run.end - start).find_first_not_of(' ') != std::string_view::npos;
      if (!visible && pieces_.runCount() > 1) badPiece("run " + std::to_string(i) + " is all blanks");
      if (i > 0 && run.color == pieces_.runs()[i - 1].color)
        badPiece("run " + std::to_string(i) + " has the colour of the run before it");
      start = run.end;
    }
  }

  void badPiece(const std::string& what) {
    if (outputs_.otherFailure.empty()) outputs_.otherFailure = "the screen was given bad pieces: " + what;
  }

  WalkOutputs& outputs_;
  LinePieces pieces_;
};

// Answers the question after each line record: a stop at the one the answers name, if any.
class ScriptedStop : public StopQuestion {
 public:
  explicit ScriptedStop(WalkOutputs& outputs) : outputs_(outputs) {}

  void reset(int stopAt) {
    stopAt_ = stopAt;
    questions = 0;
    screenAtStop = 0;
  }

  bool stopAfterLine() override {
    const int question = questions++;
    if (question != stopAt_) return false;
    outputs_.escapePoll = question;
    screenAtStop = outputs_.console.size();
    return true;
  }

  int questions = 0;
  std::size_t screenAtStop = 0;

 private:
  WalkOutputs& outputs_;
  int stopAt_ = -1;
};

// The walk straight to the text, as a quiet batch makes it, stopped at the same question: it must
// write the text listing's bytes and end as the walk did.
void checkTextWalk(std::string_view bytes, int stopAt, WalkOutputs& outputs) {
  class CountedStop : public StopQuestion {
   public:
    explicit CountedStop(int stopAt) : stopAt_(stopAt) {}
    bool stopAfterLine() override { return questions_++ == stopAt_; }

   private:
    int stopAt_;
    int questions_ = 0;
  };
  StringSink sink;
  OutputBuffer out(sink);
  CountedStop stop(stopAt);
  ProgramFileReader reader(bytes);
  bool limitReached = false;
  std::string failure;
  try {
    TextListingWriter::walkOrdinary(reader, stop, out);
  } catch (const RunError& error) {
    if (error.what() == kLimitMessage) {
      limitReached = true;
    } else {
      failure = error.what();
    }
  }
  out.flush();
  if (outputs.otherFailure.empty() &&
      (sink.bytes != outputs.text || limitReached != outputs.limitReached || !failure.empty()))
    outputs.otherFailure = "the walk straight to the text wrote otherwise";
}

// A loop of its own: std::count would be made as library code, outside the part left uncounted.
std::size_t countOf(std::string_view bytes, char wanted) {
  std::size_t count = 0;
  for (const char c : bytes) count += c == wanted ? 1 : 0;
  return count;
}

std::uint32_t hashOf(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

// The CR LF lines of a listing, one at a time.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : rest_(bytes) {}

  /// The next line that a line end ends, or false when none is left.
  bool next(std::string_view& line) {
    // Each LF looked for with memchr: a search of the library's own would be counted as coverage.
    for (std::size_t from = 0; from < rest_.size();) {
      const void* const found = std::memchr(rest_.data() + from, '\n', rest_.size() - from);
      if (found == nullptr) return false;
      const auto lf = static_cast<std::size_t>(static_cast<const char*>(found) - rest_.data());
      if (lf > 0 && rest_[lf - 1] == '\r') {
        line = std::string_view(rest_.data(), lf - 1);
        rest_ = std::string_view(rest_.data() + lf + 1, rest_.size() - lf - 1);
        return true;
      }
      from = lf + 1;
    }
    return false;
  }
  /// What follows the last line end.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

std::string quoted(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// `page` is room kept from line to line.
std::string checkHtmlLine(std::string_view htmlLine, std::string_view textLine, bool complete, bool graphics,
                          std::size_t index, PageText& page) {
  readPageLine(htmlLine, page, complete);
  const auto where = [&] {
    return "HTML listing line " + std::to_string(index + 1) + " " + quoted(htmlLine) + ": ";
  };
  if (!page.fault.empty()) return where() + std::string(page.fault);
  // With graphics, images stand for some of the text.
  if (graphics) return std::string();
  if (page.shown.empty() || page.shown[0] != ' ' || std::string_view(page.shown).substr(1) != textLine) {
    return where() + "shows " + quoted(page.shown) + ", the text listing has " + quoted(textLine);
  }
  return std::string();
}

}  // namespace

struct WalkRig::Parts {
  // A page writer is made for the answers that it lists with; each is kept for the next walk with the same.
  struct Page {
    bool graphics;
    std::string imagePath;
    std::unique_ptr<HtmlListingWriter> writer;
  };

  HtmlListingWriter& pageFor(const WalkAnswers& answers) {
    for (const Page& page : pages) {
      if (page.graphics == answers.graphics && page.imagePath == answers.imagePath) return *page.writer;
    }
    pages.push_back(Page{answers.graphics, std::string(answers.imagePath), nullptr});
    Page& page = pages.back();
    page.writer =
        std::make_unique<HtmlListingWriter>(htmlOut, PageSettings{kBaseName, page.graphics, page.imagePath});
    return *page.writer;
  }

  WalkOutputs outputs;
  StringSink textFile;
  StringSink htmlFile;
  OutputBuffer textOut{textFile};
  OutputBuffer htmlOut{htmlFile};
  ScreenText screen{outputs};
  ScriptedStop stop{outputs};
  ConsoleListing screenListing{screen};
  TextListingWriter text{textOut};
  std::vector<Page> pages;
  std::vector<Listing*> listings;
  // Given each input in turn; the walker keeps the room it makes for long lines.
  ProgramFileReader reader{std::string_view()};
  ProgramWalker walker{reader, listings, stop};
};

WalkRig::WalkRig() : parts_(std::make_unique<Parts>()) {}
WalkRig::~WalkRig() = default;

const WalkOutputs& WalkRig::walk(const std::uint8_t* data, std::size_t size, const WalkAnswers& answers) {
  Parts& parts = *parts_;
  WalkOutputs& outputs = parts.outputs;
  // Emptied, their room kept.
  outputs.console.clear();
  outputs.colours.clear();
  outputs.otherFailure.clear();
  parts.textFile.bytes.clear();
  parts.htmlFile.bytes.clear();
  outputs.graphics = answers.graphics;
  outputs.limitReached = false;
  outputs.escapePoll = -1;
  parts.screen.askPieces_ = answers.screenShowsPieces;
  parts.screen.color_ = 15;
  outputs.coloured = answers.screenShowsPieces;
  parts.stop.reset(answers.escapeAt);

  // The run hands the walk no more of the file than the reader can reach. A view of the input
  // itself, not a copy: a read past its end is then a fault that the sanitizer sees.
  const std::string_view bytes(reinterpret_cast<const char*>(data),
                               std::min(size, ProgramFileReader::kByteLimit));
  outputs.loadAddressLine = loadAddressLine(bytes);

  // In the order in which the run lists.
  parts.listings.assign({&parts.screenListing, &parts.text, &parts.pageFor(answers)});
  parts.reader = ProgramFileReader(bytes);
  try {
    parts.walker.walkProgram();
  } catch (const RunError& error) {
    if (error.what() == kLimitMessage) {
      outputs.limitReached = true;
    } else {
      outputs.otherFailure = error.what();
    }
  }
  // As at the end of a run, what the files hold goes out, after a failure too.
  parts.textOut.flush();
  parts.htmlOut.flush();
  // Swapped rather than moved, so that the room of both stays for the next walk.
  std::swap(outputs.text, parts.textFile.bytes);
  std::swap(outputs.html, parts.htmlFile.bytes);
  checkTextWalk(bytes, answers.escapeAt, outputs);

  if (!outputs.otherFailure.empty()) return outputs;
  if (outputs.escapePoll >= 0 && parts.stop.screenAtStop != outputs.console.size()) {
    outputs.otherFailure = "the screen went on after the stop";
    return outputs;
  }
  // One question after each line record: the listed lines, and the end link unless the walk ended
  // before it. A line cut by the size limit fails before its question.
  const auto listed = static_cast<int>(countOf(outputs.text, '\n'));
  const int questions = parts.stop.questions;
  const bool asked = outputs.limitReached      ? questions == listed
                     : outputs.escapePoll >= 0 ? questions == listed || questions == listed + 1
                                               : questions == listed + 1;
  if (!asked)
    outputs.otherFailure =
        std::to_string(questions) + " questions after " + std::to_string(listed) + " listed lines";
  return outputs;
}

WalkAnswers answersFor(const std::uint8_t* data, std::size_t size) {
  static constexpr std::string_view kImagePaths[] = {"", "img/", "pics and&more/"};
  const std::uint32_t hash = hashOf(data, size);
  WalkAnswers answers;
  answers.graphics = (hash & 1) != 0;
  answers.imagePath = answers.graphics ? kImagePaths[(hash >> 1) % 3] : std::string_view();
  answers.escapeAt = ((hash >> 3) & 3) == 0 ? static_cast<int>((hash >> 5) % 48) : -1;
  answers.screenShowsPieces = ((hash >> 11) & 1) != 0;
  return answers;
}

WalkOutputs walkBytes(const std::uint8_t* data, std::size_t size, const WalkAnswers& answers) {
  WalkRig rig;
  return rig.walk(data, size, answers);
}

WalkOutputs walkBytes(const std::uint8_t* data, std::size_t size) {
  return walkBytes(data, size, answersFor(data, size));
}

std::string checkWalkOutputs(const WalkOutputs& outputs) {
  if (!outputs.otherFailure.empty()) return "the walk failed: " + outputs.otherFailure;

  const std::string_view console = outputs.console;
  const std::string_view text = outputs.text;
  if (console.substr(0, outputs.loadAddressLine.size()) != outputs.loadAddressLine ||
      console.substr(outputs.loadAddressLine.size(), kLineEnd.size()) != kLineEnd) {
    return "the console does not start with " + quoted(outputs.loadAddressLine + std::string(kLineEnd)) +
           ": " + quoted(console.substr(0, outputs.loadAddressLine.size() + kLineEnd.size()));
  }
  if (console.substr(outputs.loadAddressLine.size() + kLineEnd.size()) != text) {
    return "the console shows " + quoted(console.substr(outputs.loadAddressLine.size() + kLineEnd.size())) +
           ", the text listing holds " + quoted(text);
  }

  // Every CR and LF of the text listing is one of its line ends.
  LineCursor allText(text);
  std::size_t lines = 0;
  for (std::string_view line; allText.next(line);) ++lines;
  if (countOf(text, '\n') != lines || countOf(text, '\r') != lines) {
    return "the text listing holds a stray CR or LF";
  }
  const bool unfinished = !allText.rest().empty();
  if (unfinished && !outputs.limitReached) return "the text listing ends inside a line";
  if (outputs.escapePoll >= 0 && outputs.limitReached) return "the walk went on after Esc";

  LineCursor page(outputs.html);
  std::string_view pageLine;
  do {
    if (!page.next(pageLine)) return "the page has no <PRE> line";
  } while (pageLine != "<PRE>");
  const std::string loadLine = "&nbsp;" + outputs.loadAddressLine;
  std::string_view emptyLine;
  if (!page.next(pageLine) || pageLine != loadLine || !page.next(emptyLine) || !emptyLine.empty()) {
    return "the page does not show " + quoted(outputs.loadAddressLine) + " and an empty line after <PRE>";
  }

  PageText shown;
  LineCursor textLines(text);
  std::size_t index = 0;
  for (std::string_view textLine; textLines.next(textLine); ++index) {
    if (!page.next(pageLine) || pageLine == "</PRE>") {
      return "the page has " + std::to_string(index) + " listing lines, the text listing " +
             std::to_string(lines);
    }
    const std::string fault = checkHtmlLine(pageLine, textLine, true, outputs.graphics, index, shown);
    if (!fault.empty()) return fault;
  }

  if (outputs.limitReached) {
    if (page.next(pageLine)) return "the page holds more after the last listing line: " + quoted(pageLine);
    if (page.rest().empty() != textLines.rest().empty())
      return "the page and the text listing do not both end inside a line";
    if (!page.rest().empty())
      return checkHtmlLine(page.rest(), textLines.rest(), false, outputs.graphics, index, shown);
    return std::string();
  }
  if (!page.next(pageLine) || pageLine != "</PRE>")
    return "the listing lines are not followed by the page foot's </PRE>";
  constexpr std::string_view kPageEnd = "</BODY></HTML>\r\n";
  const std::string_view html = outputs.html;
  if (html.size() < kPageEnd.size() || html.substr(html.size() - kPageEnd.size()) != kPageEnd) {
    return "the page does not end with " + quoted(kPageEnd);
  }
  return std::string();
}

std::string checkAgainstPlainListing(const std::uint8_t* data, std::size_t size, const WalkAnswers& answers,
                                     const WalkOutputs& outputs) {
  const PlainListing plain = plainListing(data, size, answers.escapeAt);
  // The first byte at which two listings part, with what each holds from the start of its line.
  const auto parting = [](std::string_view name, std::string_view got, std::string_view wanted) {
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    if (at == got.size() && at == wanted.size()) return std::string();
    const std::size_t lineStart = got.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = lineStart == std::string_view::npos || at == 0 ? 0 : lineStart + 1;
    return std::string(name) + " holds " + quoted(got.substr(from, at - from + 16)) +
           " where the plain listing has " + quoted(wanted.substr(from, at - from + 16)) + " (byte " +
           std::to_string(at) + ")";
  };
  std::string fault = parting("the text listing", outputs.text, plain.text);
  if (fault.empty()) fault = parting("the screen", outputs.console, plain.console);
  if (fault.empty() && outputs.coloured) {
    for (std::size_t at = 0; at < plain.colours.size() && at < outputs.colours.size(); ++at) {
      // A blank shows no colour, so the screen may keep it in the run before it.
      if (outputs.colours[at] == plain.colours[at] || outputs.console[at] == ' ') continue;
      return "byte " + std::to_string(at) + " of the screen, " + quoted(outputs.console.substr(at, 1)) +
             ", is shown in colour " + std::to_string(outputs.colours[at]) + ", not " +
             std::to_string(plain.colours[at]);
    }
  }
  if (fault.empty() && outputs.limitReached != plain.limitReached) {
    fault =
        plain.limitReached ? "the walk did not stop at the size limit" : "the walk stopped at a size limit";
  }
  return fault.empty() ? fault : "against the plain listing: " + fault;
}

std::string walkCheck(const std::uint8_t* data, std::size_t size) {
  static WalkRig rig;
  const WalkAnswers answers = answersFor(data, size);
  const WalkOutputs& outputs = rig.walk(data, size, answers);
  const std::string fault = checkWalkOutputs(outputs);
  return fault.empty() ? checkAgainstPlainListing(data, size, answers, outputs) : fault;
}

#if defined(__clang__)
#pragma clang attribute pop
#endif

}  // namespace lumvane
