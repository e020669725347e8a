/*
 * Any bytes are walked as a program file with a console, a text listing and an HTML listing held
 * in memory, and the three results are then compared with each other. A hash of the bytes chooses
 * the graphics answer, the image path and the keys, so the same input repeats the same walk. The
 * walk fills a WalkOutputs, and the checks read nothing else. They run in a fixed order, since
 * later ones rely on what earlier ones have established.
 */
#include "walk_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"
#include "platform/byte_sink.h"
#include "platform/console.h"
#include "platform/run_error.h"
#include "run/run_options.h"
#include "tables/char_tables.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEsc = "\x1b";
// Compared with the text of a RunError to tell the size limit, an accepted end, from other
// failures, so it must match that text exactly.
constexpr std::string_view kLimitMessage = "Bad record number";

class MemorySink : public ByteSink {
 public:
  void writeBytes(std::string_view bytes) override { data.append(bytes); }
  std::string data;
};

// The keys that the walker's polls find: none, or ordinary and two-character keys, and perhaps one Esc.
struct KeyScript {
  // A poll number counted from 0; -1 matches no poll, so Esc never comes.
  int escapeAt = -1;
  int pattern = 0;

  // The key depends on the poll number alone, and Esc goes before the pattern.
  Key keyFor(int poll) const {
    if (poll == escapeAt) return Key(kEsc);
    switch (pattern) {
      case 1:
        return "a";
      case 2:
        // The length is given because the key starts with a zero byte, where a plain C string
        // would end.
        return poll % 2 == 0 ? Key("\0H", 2) : Key();
      case 3:
        return poll % 2 == 1 ? "x" : "";
      default:
        return Key();
    }
  }
};

class MemoryConsole : public Console {
 public:
  // Keeps references to both arguments, so they must outlive the console.
  MemoryConsole(const KeyScript& keys, WalkOutputs& outputs) : keys_(keys), outputs_(outputs) {}

  void setUp() override {}
  void restore() override {}
  void setColor(int) override {}
  void write(std::string_view piece) override { outputs_.console.append(piece); }
  void endLine() override { outputs_.console.append(kLineEnd); }

  Key pollKey() override {
    const int poll = polls_++;
    Key key = keys_.keyFor(poll);
    if (key == kEsc) {
      outputs_.escapePoll = poll;
      // The console's size when Esc was handed over. walkBytes() compares it with the final size
      // to see that nothing was shown afterwards.
      consoleAtEscape = outputs_.console.size();
    }
    return key;
  }
  Key waitKey() override { return Key(); }
  TypedLine readLine(std::size_t) override { return TypedLine{"", LineEnd::kEndOfInput}; }
  bool isInteractive() const override { return false; }
  void pauseAndDiscardKeys(int) override {}
  void flush() override {}

  std::size_t consoleAtEscape = 0;

 private:
  const KeyScript& keys_;
  WalkOutputs& outputs_;
  int polls_ = 0;
};

// Each byte is mixed in by XOR and a multiplication that wraps at 32 bits, so the order of the
// bytes counts too. A change here gives every saved input other answers.
std::uint32_t hashOf(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

const CharTables& tables() {
  // Loaded at the first call and shared by all later walks, so an input does not pay for loading
  // again.
  static const std::unique_ptr<CharTables> loaded = [] {
    auto made = std::make_unique<CharTables>();
    loadCharTables(*made);
    return made;
  }();
  return *loaded;
}

// Lines ended by CR LF, and the unfinished rest after the last line end when there is one.
struct Lines {
  // Views into the bytes that were split, which must outlive them.
  std::vector<std::string_view> complete;
  std::string_view rest;
  bool hasRest = false;
};

// "a\r\nb" gives the line "a" and the rest "b"; "a\r\n" gives "a" and no rest. A CR or LF that is
// not part of a pair stays inside its line.
Lines splitLines(std::string_view bytes) {
  Lines lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(kLineEnd);
    if (end == std::string_view::npos) {
      lines.rest = bytes;
      lines.hasRest = true;
      break;
    }
    lines.complete.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

std::string quoted(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    // Made unsigned first, so that bytes from 0x80 up do not turn negative and print as more than
    // two digits.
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

// Empty when every FONT element opened on the line is closed on it and none is closed unopened.
std::string fontBalance(std::string_view line, bool mustClose) {
  // Counts open elements from left to right and fails as soon as the count drops below 0, so a
  // closing tag before its opening one is caught even when the totals agree. `mustClose` is false
  // for a line cut off by the size limit.
  int depth = 0;
  for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
    const std::string_view tag = line.substr(at);
    if (tag.compare(0, 5, "<FONT") == 0) {
      ++depth;
    } else if (tag.compare(0, 7, "</FONT>") == 0) {
      if (--depth < 0) return "a FONT element closed that was not open";
    }
  }
  if (mustClose && depth != 0) return "a FONT element left open at the line end";
  return std::string();
}

// The line as a browser shows its text: tags dropped, the three entities the page uses decoded.
// Empty `error` unless a tag is unclosed or an "&" starts no known entity.
std::string shownText(std::string_view line, std::string& error) {
  constexpr std::string_view kEntities[][2] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}};
  std::string shown;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '<') {
      const std::size_t close = line.find('>', i);
      if (close == std::string_view::npos) {
        error = "a tag without its closing \">\"";
        return shown;
      }
      i = close + 1;
      continue;
    }
    if (line[i] == '&') {
      bool known = false;
      for (const auto& entity : kEntities) {
        // What an entity gives is not read again: "&amp;lt;" shows as "&lt;", not as "<". Entities
        // outside the table, "&nbsp;" among them, are errors here.
        if (line.compare(i, entity[0].size(), entity[0]) == 0) {
          shown += entity[1];
          i += entity[0].size();
          known = true;
          break;
        }
      }
      if (!known) {
        error = "an \"&\" that starts no entity";
        return shown;
      }
      continue;
    }
    shown += line[i++];
  }
  return shown;
}

std::string checkHtmlLine(std::string_view htmlLine, std::string_view textLine, bool complete, bool graphics,
                          std::size_t index) {
  const auto where = [&] { return "HTML listing line " + std::to_string(index + 1) + " " + quoted(htmlLine) + ": "; };
  const std::string balance = fontBalance(htmlLine, complete);
  if (!balance.empty()) return where() + balance;
  // With graphics only the FONT balance is checked; the shown text is not compared.
  if (graphics) return std::string();
  std::string error;
  const std::string shown = shownText(htmlLine, error);
  if (!error.empty()) return where() + error;
  // The empty test comes first because substr(1) throws on an empty string.
  if (shown.empty() || shown[0] != ' ' || std::string_view(shown).substr(1) != textLine) {
    return where() + "shows " + quoted(shown) + ", the text listing has " + quoted(textLine);
  }
  return std::string();
}

std::string hex4(unsigned value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
  return digits;
}

}  // namespace

WalkOutputs walkBytes(const std::uint8_t* data, std::size_t size) {
  WalkOutputs outputs;
  const std::uint32_t hash = hashOf(data, size);
  static const char* const kImagePaths[] = {"", "img/", "pics and&more/"};

  RunOptions options;
  options.baseName = "fuzz";
  options.writeText = kTrue;
  options.writeHtml = kTrue;
  // Different bits of the hash settle the answers. For an empty input the hash is 2166136261,
  // which gives graphics, the first image path, Esc at poll 46 and key pattern 3.
  options.htmlGraphics = static_cast<std::int16_t>(hash & 1);
  options.imagePath = options.htmlGraphics == 1 ? kImagePaths[(hash >> 1) % 3] : "";
  outputs.graphics = options.htmlGraphics == 1;

  KeyScript keys;
  // Esc is pressed for one in four values of these two bits, at one of the first 48 polls. A walk
  // with fewer polls never sees it.
  keys.escapeAt = ((hash >> 3) & 3) == 0 ? static_cast<int>((hash >> 5) % 48) : -1;
  keys.pattern = static_cast<int>((hash >> 11) & 3);

  // The load address is stored low byte first: 01 08 gives $0801. A missing byte counts as zero,
  // so 01 alone gives $0001.
  const unsigned low = size > 0 ? data[0] : 0;
  const unsigned high = size > 1 ? data[1] : 0;
  outputs.loadAddressLine = "LOAD address $" + hex4(low + 256 * high);

  MemorySink textFile;
  MemorySink htmlFile;
  MemoryConsole console(keys, outputs);
  const CharTables& charTables = tables();
  TextListingWriter text(options.writeText, &textFile, charTables);
  HtmlListingWriter html(options, &htmlFile, charTables);
  // The run hands the walker no more of the file than the reader can reach.
  const std::string bytes(data, data + std::min(size, ProgramFileReader::kByteLimit));
  ProgramFileReader reader(bytes);
  ProgramWalker walker(reader, console, charTables, text, html, options.baseName);
  try {
    walker.walkProgram();
  } catch (const RunError& error) {
    if (error.what() == kLimitMessage) {
      outputs.limitReached = true;
    } else {
      outputs.otherFailure = error.what();
    }
  }
  // As at the end of a run, what the writers hold goes out, after a failure too.
  text.flush();
  // Both flushes must come before the sinks' data is moved out, or the end of a listing could be
  // lost.
  html.flush();
  outputs.text = std::move(textFile.data);
  outputs.html = std::move(htmlFile.data);
  // Checked only when a poll really returned Esc, as a walk may end before the chosen poll.
  if (outputs.escapePoll >= 0 && console.consoleAtEscape != outputs.console.size()) {
    outputs.otherFailure = "the console went on after Esc";
  }
  return outputs;
}

std::string checkWalkOutputs(const WalkOutputs& outputs) {
  if (!outputs.otherFailure.empty()) return "the walk failed: " + outputs.otherFailure;

  const std::string consoleHead = outputs.loadAddressLine + std::string(kLineEnd);
  // A console shorter than the head compares unequal here. Past this check it is long enough for
  // the next compare, which would throw if it started beyond the end.
  if (outputs.console.compare(0, consoleHead.size(), consoleHead) != 0) {
    return "the console does not start with " + quoted(consoleHead) + ": " +
           quoted(outputs.console.substr(0, consoleHead.size()));
  }
  if (outputs.console.compare(consoleHead.size(), std::string::npos, outputs.text) != 0) {
    return "the console shows " + quoted(outputs.console.substr(consoleHead.size())) +
           ", the text listing holds " + quoted(outputs.text);
  }

  const Lines text = splitLines(outputs.text);
  for (std::size_t i = 0; i < text.complete.size(); ++i) {
    // Splitting took out the CR LF pairs, so either byte found here stands alone.
    if (text.complete[i].find_first_of("\r\n") != std::string_view::npos) {
      return "text listing line " + std::to_string(i + 1) + " holds a stray CR or LF";
    }
  }
  if (text.hasRest && !outputs.limitReached) return "the text listing ends inside a line";
  // Esc ends the walk, so a walk that saw it must not go on to reach the limit.
  if (outputs.escapePoll >= 0 && outputs.limitReached) return "the walk went on after Esc";

  const Lines page = splitLines(outputs.html);
  const auto pre = std::find(page.complete.begin(), page.complete.end(), "<PRE>");
  if (pre == page.complete.end()) return "the page has no <PRE> line";
  // With <PRE> at index 5, the address is expected at 6, an empty line at 7 and the first listing
  // line at 8.
  std::size_t at = static_cast<std::size_t>(pre - page.complete.begin()) + 1;
  // Compared as raw HTML, since shownText() does not know "&nbsp;".
  if (at + 1 >= page.complete.size() || page.complete[at] != "&nbsp;" + outputs.loadAddressLine ||
      !page.complete[at + 1].empty()) {
    return "the page does not show " + quoted(outputs.loadAddressLine) + " and an empty line after <PRE>";
  }
  at += 2;

  for (std::size_t i = 0; i < text.complete.size(); ++i, ++at) {
    // Reaching the page's end or </PRE> here means that it has fewer lines than the text listing;
    // `i` lines matched before it.
    if (at >= page.complete.size() || page.complete[at] == "</PRE>") {
      return "the page has " + std::to_string(i) + " listing lines, the text listing " +
             std::to_string(text.complete.size());
    }
    const std::string fault = checkHtmlLine(page.complete[at], text.complete[i], true, outputs.graphics, i);
    if (!fault.empty()) return fault;
  }

  // A walk ended by the limit has no page foot. Both listings must stop at the same place, and an
  // unfinished last line may leave its FONT element open.
  if (outputs.limitReached) {
    if (at != page.complete.size()) return "the page holds more after the last listing line: " + quoted(page.complete[at]);
    if (page.hasRest != text.hasRest) return "the page and the text listing do not both end inside a line";
    if (page.hasRest) return checkHtmlLine(page.rest, text.rest, false, outputs.graphics, text.complete.size());
    return std::string();
  }
  // A page with more listing lines than the text listing fails here, as an extra line stands where
  // </PRE> is due.
  if (at >= page.complete.size() || page.complete[at] != "</PRE>") {
    return "the listing lines are not followed by the page foot's </PRE>";
  }
  constexpr std::string_view kPageEnd = "</BODY></HTML>\r\n";
  // The size is tested first, as the unsigned subtraction would wrap on a shorter page.
  if (outputs.html.size() < kPageEnd.size() ||
      outputs.html.compare(outputs.html.size() - kPageEnd.size(), kPageEnd.size(), kPageEnd) != 0) {
    return "the page does not end with " + quoted(kPageEnd);
  }
  return std::string();
}

std::string walkCheck(const std::uint8_t* data, std::size_t size) { return checkWalkOutputs(walkBytes(data, size)); }
