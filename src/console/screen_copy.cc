#include "console/screen_copy.h"

#include <algorithm>
#include <utility>

#include "text/glyph.h"

namespace lumvane {

namespace {

// Marks a piece of flowing text in the colour field of its end, above the 16 colours of the palette.
constexpr int kFlowing = 0x100;
constexpr int kColorMask = 0xFF;
// The room that lines of a listing take, on average and then some.
constexpr std::size_t kTextPerLine = 96;
constexpr std::size_t kPiecesPerLine = 48;

bool hasVisibleText(std::string_view piece) { return piece.find_first_not_of(' ') != std::string_view::npos; }

}  // namespace

void ScreenCopy::keep(std::size_t lines) {
  keep_ = lines;
  // Room for the lines kept and those dropped at once, made in one go rather than grown step by step.
  const std::size_t room = (kDropFactor + 1) * std::max(lines, kDropAtOnce);
  text_.reserve(room * kTextPerLine + kRoomAfterText);
  pieceEnds_.reserve(room * kPiecesPerLine);
  runs_.reserve(room * kPiecesPerLine / 4);
  // The lines themselves: those, the line just finished before the oldest goes, and the one begun.
  lines_.reserve(room + 2);
  dropOldLines();
}

ScreenCopy::LineView ScreenCopy::view(std::size_t index) const {
  const Line& line = lines_[index];
  const bool last = index + 1 == lines_.size();
  const std::size_t textEnd = last ? text_.size() : lines_[index + 1].text;
  const std::size_t runEnd = last ? runs_.size() : lines_[index + 1].runs;
  const std::size_t pieceEnd = last ? pieceEnds_.size() : lines_[index + 1].pieces;
  return LineView{std::string_view(text_.data() + line.text, textEnd - line.text),
                  runs_.data() + line.runs,
                  runs_.data() + runEnd,
                  pieceEnds_.data() + line.pieces,
                  pieceEnds_.data() + pieceEnd,
                  line.startColor};
}

void ScreenCopy::begin(int colorInForce) {
  if (lines_.empty()) lines_.push_back(Line{0, 0, 0, colorInForce});
  Line& line = lines_.back();
  if (line.text == text_.size() && line.runs == runs_.size()) line.startColor = colorInForce;
}

const char* ScreenCopy::add(std::string_view text, const LinePieces& pieces, int colorInForce) {
  begin(colorInForce);
  const Line& line = lines_.back();
  const auto base = static_cast<std::uint32_t>(text_.size() - line.text);
  const char* const textCopy = text_.append(text.data(), text.size(), kRoomAfterText);
  ColorRun* const runs = runs_.append(pieces.runs(), pieces.runCount());
  std::uint32_t* const ends = pieceEnds_.append(pieces.pieceEnds(), pieces.pieceCount());
  // A listing line comes in one call, at the start of its line: its ends are taken as they are.
  if (base == 0) return textCopy;
  for (std::size_t i = 0; i < pieces.runCount(); ++i) runs[i].end += base;
  for (std::size_t i = 0; i < pieces.pieceCount(); ++i) ends[i] += base;
  return textCopy;
}

void ScreenCopy::add(std::string_view text, int color, int colorInForce, bool flowing) {
  if (text.empty()) return;
  begin(colorInForce);
  text_.append(text.data(), text.size());
  const auto end = static_cast<std::uint32_t>(text_.size() - lines_.back().text);
  const ColorRun run{end, (color & kColorMask) | (flowing ? kFlowing : 0)};
  runs_.append(&run, 1);
  pieceEnds_.append(&end, 1);
}

void ScreenCopy::dropOldLines() {
  if (lines_.empty()) return;
  const std::size_t finished = lines_.size() - 1 - first_;
  if (finished > keep_) first_ += finished - keep_;
  if (first_ == 0) return;
  const Line oldest = lines_[first_];
  text_.dropFront(oldest.text);
  runs_.dropFront(oldest.runs);
  pieceEnds_.dropFront(oldest.pieces);
  lines_.dropFront(first_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    line.text -= oldest.text;
    line.runs -= oldest.runs;
    line.pieces -= oldest.pieces;
  }
  first_ = 0;
}

void ScreenCopy::layOutFlowing(std::string_view text, int color, RowLayout& layout, std::vector<Row>& rows) {
  for (Glyph& glyph : glyphsOf(text)) {
    const std::size_t column = layout.column();
    std::size_t cells = static_cast<std::size_t>(glyph.cells);
    if (layout.placeCharacter(cells)) {
      // The cells left at the row's end are blanks; the character starts the next row.
      if (column < layout.width())
        rows.back().push_back(
            Span{std::string(layout.width() - column, ' '), color, layout.width() - column});
      rows.emplace_back();
    }
    if (cells != static_cast<std::size_t>(glyph.cells)) glyph.shown = kReplacementShown;
    rows.back().push_back(Span{std::move(glyph.shown), color, cells});
  }
}

void ScreenCopy::layOut(const LineView& line, std::size_t width, std::vector<Row>& rows) {
  rows.emplace_back();
  RowLayout layout(width);
  int color = line.startColor;
  const std::string_view text = line.text;
  const std::uint32_t* piece = line.pieces;
  const std::uint32_t* const lastPiece = line.lastPiece;
  std::size_t start = 0;
  for (const ColorRun* each = line.runs; each != line.lastRun; ++each) {
    const ColorRun& run = *each;
    if ((run.color & kFlowing) != 0) {
      color = run.color & kColorMask;
      layOutFlowing(text.substr(start, run.end - start), color, layout, rows);
      while (piece != lastPiece && *piece <= run.end) ++piece;
      start = run.end;
      continue;
    }
    if (hasVisibleText(text.substr(start, run.end - start))) color = run.color & kColorMask;
    for (; piece != lastPiece && *piece <= run.end; ++piece) {
      const std::size_t pieceStart = start;
      const std::string_view cells = text.substr(pieceStart, *piece - pieceStart);
      start = *piece;
      if (cells.empty()) continue;
      // A piece that moves on leaves nothing behind; one wider than a row leaves its first part.
      std::size_t from = 0;
      layout.placePieces(piece, 1, static_cast<std::uint32_t>(pieceStart), [&](std::uint32_t at) {
        const std::size_t cut = at - pieceStart;
        if (cut > from)
          rows.back().push_back(Span{std::string(cells.substr(from, cut - from)), color, cut - from});
        rows.emplace_back();
        from = cut;
      });
      rows.back().push_back(Span{std::string(cells.substr(from)), color, cells.size() - from});
    }
    start = run.end;
  }
}

std::vector<ScreenCopy::Row> ScreenCopy::rows(std::size_t width, std::size_t height) const {
  std::vector<Row> rows;
  if (width == 0 || height == 0 || lines_.empty()) return rows;
  // The kept lines, the newest `keep_` finished ones and the one being written.
  const std::size_t count = std::min(lines_.size() - first_, keep_ + 1);
  for (std::size_t i = lines_.size() - count; i < lines_.size(); ++i) layOut(view(i), width, rows);
  if (rows.size() > height) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(height));
  return rows;
}

}  // namespace lumvane
