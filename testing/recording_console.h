/// An in-memory Console that records what is shown and plays back scripted keys and lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace lumvane {

/// One thing shown: a piece of text in a colour, or a line end (text empty).
struct ConsoleEvent {
  int color = kPcBrightWhite;
  std::string text;
  bool lineEnd = false;

  friend bool operator==(const ConsoleEvent& a, const ConsoleEvent& b) {
    return a.color == b.color && a.text == b.text && a.lineEnd == b.lineEnd;
  }
  friend std::ostream& operator<<(std::ostream& os, const ConsoleEvent& e) {
    if (e.lineEnd) return os << "[" << e.color << " line end]";
    return os << "[" << e.color << " \"" << e.text << "\"]";
  }
};

inline ConsoleEvent shown(int color, std::string text) { return ConsoleEvent{color, std::move(text), false}; }
inline ConsoleEvent shownLineEnd(int color = kPcBrightWhite) { return ConsoleEvent{color, "", true}; }

class RecordingConsole : public Console {
 public:
  void setUp() override { setUpCalls++; }
  void restore() noexcept override { restoreCalls++; }

  void setColor(int pcColor) override { color = pcColor; }
  void write(std::string_view text) override { events.push_back(shown(color, std::string(text))); }
  /// Each piece of the line as an event in the colour of the run that holds it; the runs and pieces
  /// are kept in `piecesShown`. With `takesTextAlone`, as a plain stream would, the whole text as one event.
  bool takesPieces() const override { return !takesTextAlone && asksForTextEnds; }
  void writeLine(const ScreenLine& line) override {
    if (takesTextAlone) {
      write(line.text());
      return;
    }
    LinePieces pieces;
    line.piecesOf(pieces);
    const std::string_view text = line.text();
    std::size_t start = 0;
    std::size_t run = 0;
    for (std::size_t piece = 0; piece < pieces.pieceCount(); ++piece) {
      while (run < pieces.runCount() && pieces.runs()[run].end <= start) ++run;
      if (run < pieces.runCount()) color = pieces.runs()[run].color;
      write(text.substr(start, pieces.pieceEnds()[piece] - start));
      start = pieces.pieceEnds()[piece];
    }
    if (pieces.runCount() != 0) color = pieces.runs()[pieces.runCount() - 1].color;
    piecesShown.push_back(std::move(pieces));
  }
  void endLine() override { events.push_back(shownLineEnd(color)); }

  /// The next scripted key, or no key once the script is used up.
  Key pollKey() override {
    pollCount++;
    return takeKey();
  }
  /// Like pollKey: an empty key stands for the end of input.
  Key waitKey() override { return takeKey(); }
  /// The next scripted line, ended by Enter, or cut at `maxLength` and too long, as a script's line
  /// is; the end of input once the lines are used up.
  TypedLine readLine(std::size_t maxLength) override {
    if (lines.empty()) return TypedLine{"", LineEnd::kEndOfInput};
    const bool fits = lines.front().size() <= maxLength;
    TypedLine typed{lines.front().substr(0, maxLength), fits ? LineEnd::kEnter : LineEnd::kTooLong};
    lines.pop_front();
    return typed;
  }

  bool isInteractive() const override { return interactive; }
  void pauseAndDiscardKeys(int) override { keys.clear(); }
  void flush() override {}

  /// The text shown, pieces joined, one string per ended line and the unfinished rest last if any.
  std::vector<std::string> shownLines() const {
    std::vector<std::string> result;
    std::string current;
    bool open = false;
    for (const ConsoleEvent& e : events) {
      if (e.lineEnd) {
        result.push_back(current);
        current.clear();
        open = false;
      } else {
        current += e.text;
        open = true;
      }
    }
    if (open) result.push_back(current);
    return result;
  }

  int color = kPcBrightWhite;
  std::vector<ConsoleEvent> events;
  std::vector<LinePieces> piecesShown;
  bool takesTextAlone = false;
  // Whether a listing is told that pieces are asked for, and so hands the ends the walk kept.
  bool asksForTextEnds = true;
  std::deque<Key> keys;
  std::deque<std::string> lines;
  bool interactive = false;
  int pollCount = 0;
  int setUpCalls = 0;
  int restoreCalls = 0;

 private:
  Key takeKey() {
    if (keys.empty()) return Key();
    Key key = keys.front();
    keys.pop_front();
    return key;
  }
};

}  // namespace lumvane
