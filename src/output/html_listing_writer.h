/// Writes the HTML listing page: head, coloured listing in a preformatted block, credit line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "decode/line_state.h"
#include "platform/byte_sink.h"
#include "platform/output_buffer.h"
#include "run/run_options.h"
#include "tables/char_tables.h"

class HtmlListingWriter {
 public:
  /// Built-in settings of the credit line at the foot of the page.
  static constexpr std::string_view kCreditAddress = "lumvane@users.noreply.example.org";
  static constexpr std::string_view kCreditName = "the lumvane project";

  /// Disabled unless `options.writeHtml` is set; `file` may then be null.
  HtmlListingWriter(const RunOptions& options, ByteSink* file, const CharTables& tables);
  // The entries are views of the writer's own text.
  HtmlListingWriter(const HtmlListingWriter&) = delete;
  HtmlListingWriter& operator=(const HtmlListingWriter&) = delete;

  void writeHead(std::string_view baseName);
  void writeLoadAddress(std::string_view loadAddressLine);
  void writeLineNumber(std::string_view lineNumberText);

  /// Opens or closes the red keyword element for the byte just read; nothing inside quotes.
  void updateKeywordFont(std::uint8_t code, LineState& lineState) {
    if (out_) fontRule(*out_, code, lineState);
  }

  /// Sees `inQuote` as it was before this quote byte.
  void writeQuote(const LineState& lineState) {
    if (out_) quoteRule(*out_, lineState);
  }

  void writeEntry(std::uint8_t code, const LineState& lineState) {
    if (out_) out_->appendPadded(entryOf(code, lineState));
  }

  /// A line body without its end byte, as the byte operations above write it byte by byte, in one
  /// pass; sets `keywordFontOpen` as they leave it and leaves `inQuote` to the walker.
  void writeBody(std::string_view body, LineState& lineState);

  void endLine(const LineState& lineState);
  void writeFoot();

  /// Writes out what is buffered; called before the file is closed.
  void flush();

 private:
  // The rules of the byte operations, for any place that takes text: the buffer, or the text of a
  // step worked out in advance.
  template <typename Out>
  void fontRule(Out& out, std::uint8_t code, LineState& lineState) const {
    if (lineState.inQuote != 0) return;
    if (isKeyword(tables_, code)) {
      if (lineState.keywordFontOpen == 0) {
        out.append(kKeywordFont);
        lineState.keywordFontOpen = kTrue;
      }
    } else if (lineState.keywordFontOpen != 0) {
      out.append(kCloseFont);
      lineState.keywordFontOpen = kFalse;
    }
  }
  template <typename Out>
  static void quoteRule(Out& out, const LineState& lineState) {
    out.append(lineState.inQuote != 0 ? kCloseQuote : kOpenQuote);
  }
  std::string_view entryOf(std::uint8_t code, const LineState& lineState) const {
    const Step& entry = lineState.inQuote != 0 ? page_->inside[code] : page_->outside[code];
    return std::string_view(entry.text, entry.size);
  }

  static constexpr std::string_view kKeywordFont = "<FONT COLOR=red>";
  static constexpr std::string_view kCloseFont = "</FONT>";
  static constexpr std::string_view kOpenQuote = "<FONT COLOR=green>\"";
  static constexpr std::string_view kCloseQuote = "\"</FONT>";

  const CharTables& tables_;
  // Engaged only when the file is wanted.
  std::optional<OutputBuffer> out_;
  // What a byte writes in each font state, tags included: the byte operations above, worked out
  // once per run. Copied at a fixed width where they fit it.
  enum FontState : std::uint8_t { kPlain, kKeyword, kQuote, kFontStates };
  static constexpr std::size_t kStepWidth = 64;
  // A stretch of the writer's own text: an entry, or a step. Sixteen bytes, so that a step is
  // found with a shift. Left unset when made, as the tables are filled whole straight away.
  struct Step {
    const char* text;
    std::uint32_t size;
  };

  // What the page is written from, made once per run and only when the page is wanted. Its
  // tables are not cleared first, which would cost as much as filling them.
  struct PageTables {
    // Each code's entry with the escapes and the image path already applied, kept one after the
    // other in `entryText`, which has room for a full-width copy past the last.
    std::unique_ptr<char[]> entryText;
    std::array<Step, kCodeCount> outside;
    std::array<Step, kCodeCount> inside;

    std::unique_ptr<char[]> stepText;
    std::array<Step, kFontStates * kCodeCount> steps;
    // The steps of the state that a byte leaves, by the byte and by whether it stands inside
    // quotes (the second half): keyword or plain outside quotes, the quote state inside them up to
    // the closing quote. Which half follows from the quotes counted, so each step's lookup stays
    // off the chain of the steps before it, and there is no branch on the quote state.
    std::array<const Step*, 2 * kCodeCount> stepsAfter;
    std::size_t longestStep = kStepWidth;
    std::size_t chunkBytes = 1;
  };
  void makeSteps();
  std::unique_ptr<PageTables> page_;
};

/// An entry as the page holds it: "&", "<" and ">" escaped, `imagePath` put in front of a bitmap name.
std::string pageEntry(std::string_view entry, std::string_view imagePath);
