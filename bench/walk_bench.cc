// The walk of a largest program into the screen listing and the listing files, all held in memory,
// in program bytes per second. The screen listing is in every set, as in a run; the files are added
// as the answers would add them. The listings are made once, as a run makes them, and the cost of
// making the page writer is measured apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/text_console.h"
#include "decode/listing.h"
#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "io/output_buffer.h"
#include "output/console_listing.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"
#include "testing/fake_terminal_mode.h"
#include "testing/program_generator.h"
#include "testing/scripted_keyboard.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

constexpr std::uint32_t kSeed = 1;

// Takes the listing as a plain stream or as a terminal that asks for its colour runs would, and
// keeps only its size and how often the colour changes.
class CountingScreen : public Screen {
 public:
  explicit CountingScreen(bool takesPieces) : takesPieces_(takesPieces) {}

  void setColor(int color) override {
    colorChanges += color != color_ ? 1 : 0;
    color_ = color;
  }
  void write(std::string_view piece) override { shown += piece.size(); }
  void writeLine(const ScreenLine& line) override {
    if (takesPieces_) {
      line.piecesOf(pieces_);
      for (std::size_t i = 0; i < pieces_.runCount(); ++i) {
        colorChanges += pieces_.runs()[i].color != color_ ? 1 : 0;
        color_ = pieces_.runs()[i].color;
      }
    }
    shown += line.text().size();
  }
  void endLine() override { ++shown; }
  void flush() override {}

  std::size_t shown = 0;
  // Changes of colour, as a terminal would have to send them.
  std::size_t colorChanges = 0;

 private:
  bool takesPieces_;
  int color_ = kPcBrightWhite;
  LinePieces pieces_;
};

// No key is pressed during the walk.
class NeverStop : public StopQuestion {
 public:
  bool stopAfterLine() override { return false; }
};

const std::string& largestProgram() {
  static const std::string program = generateProgram(kSeed, kMaxProgramSize);
  return program;
}

struct Wanted {
  bool text = false;
  bool html = false;
  bool graphics = false;
};

// The listings of one run on `screen`, made once: making them is the run's set-up, measured on its own below.
class Run {
 public:
  Run(Screen& screen, const Wanted& wanted)
      : screenListing_(screen),
        text_(textOut_),
        page_(htmlOut_, PageSettings{"bench", wanted.graphics, wanted.graphics ? "img/" : ""}) {
    listings_.push_back(&screenListing_);
    if (wanted.text) listings_.push_back(&text_);
    if (wanted.html) listings_.push_back(&page_);
  }

  // One walk of the program, the files written out at the end as a run does before closing them.
  void walkOnce() {
    textFile_.bytes.clear();
    htmlFile_.bytes.clear();
    ProgramFileReader reader(largestProgram());
    NeverStop neverStop;
    ProgramWalker(reader, listings_, neverStop).walkProgram();
    htmlOut_.flush();
    textOut_.flush();
    benchmark::DoNotOptimize(textFile_.bytes.data());
    benchmark::DoNotOptimize(htmlFile_.bytes.data());
  }

  void report(benchmark::State& state) const {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(largestProgram().size()));
    state.counters["text_bytes"] = static_cast<double>(textFile_.bytes.size());
    state.counters["html_bytes"] = static_cast<double>(htmlFile_.bytes.size());
  }

 private:
  StringSink textFile_;
  StringSink htmlFile_;
  OutputBuffer textOut_{textFile_};
  OutputBuffer htmlOut_{htmlFile_};
  ConsoleListing screenListing_;
  TextListingWriter text_;
  HtmlListingWriter page_;
  std::vector<Listing*> listings_;
};

void walkToCountingScreen(benchmark::State& state, bool pieces, const Wanted& wanted) {
  largestProgram();  // made before the timing starts
  CountingScreen screen(pieces);
  Run run(screen, wanted);
  for (auto _ : state) {
    screen.shown = 0;
    screen.colorChanges = 0;
    run.walkOnce();
    benchmark::DoNotOptimize(screen.shown);
  }
  run.report(state);
  state.counters["screen_bytes"] = static_cast<double>(screen.shown);
  if (pieces) state.counters["colour_changes"] = static_cast<double>(screen.colorChanges);
}

// In stream mode: the screen is a plain stream that takes each line whole.
void BM_WalkScreen(benchmark::State& state) { walkToCountingScreen(state, false, {}); }
void BM_WalkScreenText(benchmark::State& state) { walkToCountingScreen(state, false, {true, false, false}); }
void BM_WalkScreenPage(benchmark::State& state) { walkToCountingScreen(state, false, {false, true, false}); }
void BM_WalkScreenPageGraphics(benchmark::State& state) {
  walkToCountingScreen(state, false, {false, true, true});
}
void BM_WalkAllThree(benchmark::State& state) { walkToCountingScreen(state, false, {true, true, false}); }
void BM_WalkAllThreeGraphics(benchmark::State& state) {
  walkToCountingScreen(state, false, {true, true, true});
}
// On a terminal: the screen listing hands over coloured pieces, here taken without escape sequences.
void BM_WalkScreenPieces(benchmark::State& state) { walkToCountingScreen(state, true, {}); }
void BM_WalkAllThreePieces(benchmark::State& state) {
  walkToCountingScreen(state, true, {true, true, false});
}

// The same walk with the terminal console itself making the escape sequences and row breaks.
void walkToTerminalConsole(benchmark::State& state, bool graphics) {
  largestProgram();  // made before the timing starts
  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode terminal(false, true, 80);
  TextConsole console(screen, keyboard, terminal);
  console.setUp();
  Run run(console, {true, true, graphics});
  std::size_t screenBytes = 0;
  for (auto _ : state) {
    screen.bytes.clear();
    run.walkOnce();
    console.flush();
    screenBytes = screen.bytes.size();
    benchmark::DoNotOptimize(screen.bytes.data());
  }
  run.report(state);
  state.counters["screen_bytes"] = static_cast<double>(screenBytes);
}

void BM_WalkAllThreeTerminal(benchmark::State& state) { walkToTerminalConsole(state, false); }
void BM_WalkAllThreeGraphicsTerminal(benchmark::State& state) { walkToTerminalConsole(state, true); }

// What a run spends on its page writer before the walk, with graphics and an image path.
void BM_PageSetUp(benchmark::State& state) {
  StringSink sink;
  OutputBuffer out(sink);
  for (auto _ : state) {
    HtmlListingWriter page(out, PageSettings{"bench", true, "img/"});
    benchmark::DoNotOptimize(&page);
  }
}

// With repetitions, the highest value of each column beside the median: on a machine whose
// speed swings, the best rate is the one the code reaches when nothing else takes the core.
double maxOf(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

}  // namespace

BENCHMARK(BM_WalkScreen)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkScreenText)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkScreenPage)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkScreenPageGraphics)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThree)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThreeGraphics)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkScreenPieces)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThreePieces)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThreeTerminal)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThreeGraphicsTerminal)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_PageSetUp);

}  // namespace lumvane

BENCHMARK_MAIN();
