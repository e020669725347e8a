// The walk of a largest program into the console and the listings, all held in memory, in program
// bytes per second. The tables and the writers are made once, as a run makes them, and the cost of
// making the writers is measured apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"
#include "platform/byte_sink.h"
#include "platform/byte_source.h"
#include "platform/console.h"
#include "platform/terminal_mode.h"
#include "platform/text_console.h"
#include "program_generator.h"
#include "run/run_options.h"
#include "tables/char_tables.h"

namespace {

constexpr std::uint32_t kSeed = 1;

// Keeps the bytes, as a file would; the room is kept from one walk to the next.
class MemorySink : public ByteSink {
 public:
  void writeBytes(std::string_view data) override { bytes.append(data); }
  std::string bytes;
};

// Takes the listing and keeps only its size and how often the colour was set.
class CountingConsole : public Console {
 public:
  void setUp() override {}
  void restore() override {}
  void setColor(int color) override {
    colorSets += color != color_ ? 1 : 0;
    color_ = color;
  }
  void write(std::string_view piece) override { shown += piece.size(); }
  void writeCodes(std::string_view codes, const ColoredPiece* pieces) override {
    // Counted in locals: the codes are characters, which could be the counts themselves for all
    // the compiler knows, and would have them stored after every one.
    std::size_t bytes = shown;
    std::size_t changes = colorSets;
    int color = color_;
    for (const char code : codes) {
      const ColoredPiece& piece = pieces[static_cast<std::uint8_t>(code)];
      changes += piece.color != color ? 1 : 0;
      color = piece.color;
      bytes += piece.size;
    }
    shown = bytes;
    colorSets = changes;
    color_ = color;
  }
  void endLine() override { ++shown; }
  Key pollKey() override { return Key(); }
  Key waitKey() override { return Key(); }
  TypedLine readLine(std::size_t) override { return TypedLine{"", LineEnd::kEndOfInput}; }
  bool isInteractive() const override { return false; }
  void pauseAndDiscardKeys(int) override {}
  void flush() override {}

  std::size_t shown = 0;
  // Changes of colour, as a terminal would have to send them.
  std::size_t colorSets = 0;

 private:
  int color_ = kPcBrightWhite;
};

// A keyboard whose input has ended: every poll between lines sees no key.
class EndedKeyboard : public ByteSource {
 public:
  std::size_t readSome(char*, std::size_t, int) override { return 0; }
  bool ended() const override { return true; }
};

// A colour terminal of 80 columns for the output and a redirected keyboard.
class MemoryTerminal : public TerminalMode {
 public:
  void enter() override {}
  void leave() noexcept override {}
  bool inputIsTerminal() const override { return false; }
  bool outputIsTerminal() const override { return true; }
  int columns() const override { return 80; }
};

const std::string& largestProgram() {
  static const std::string program = generateProgram(kSeed, kMaxProgramSize);
  return program;
}

const CharTables& tables() {
  static const std::unique_ptr<CharTables> loaded = [] {
    auto fresh = std::make_unique<CharTables>();
    loadCharTables(*fresh);
    return fresh;
  }();
  return *loaded;
}

RunOptions optionsFor(bool text, bool html, bool graphics) {
  RunOptions options;
  options.baseName = "bench";
  options.writeText = text ? kTrue : kFalse;
  options.writeHtml = html ? kTrue : kFalse;
  options.htmlGraphics = graphics ? 1 : 0;
  if (graphics) options.imagePath = "img/";
  return options;
}

// The writers of one run, made once: making them is the run's set-up, measured on its own below.
struct Listings {
  Listings(const RunOptions& options, MemorySink& textSink, MemorySink& htmlSink)
      : text(options.writeText, &textSink, tables()), html(options, &htmlSink, tables()) {}
  TextListingWriter text;
  HtmlListingWriter html;
};

// One walk of the program into `listings`, written out at the end as a run does before closing.
void walkOnce(Console& console, const RunOptions& options, Listings& listings, MemorySink& textSink,
              MemorySink& htmlSink) {
  const std::string& program = largestProgram();
  textSink.bytes.clear();
  htmlSink.bytes.clear();
  ProgramFileReader reader(program);
  reader.bytePosition = 0;
  ProgramWalker walker(reader, console, tables(), listings.text, listings.html, options.baseName);
  walker.walkProgram();
  listings.html.flush();
  listings.text.flush();
  benchmark::DoNotOptimize(textSink.bytes.data());
  benchmark::DoNotOptimize(htmlSink.bytes.data());
}

void reportSizes(benchmark::State& state, const MemorySink& textSink, const MemorySink& htmlSink) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(largestProgram().size()));
  state.counters["text_bytes"] = static_cast<double>(textSink.bytes.size());
  state.counters["html_bytes"] = static_cast<double>(htmlSink.bytes.size());
}

void walkWithCountingConsole(benchmark::State& state, bool text, bool html, bool graphics) {
  const RunOptions options = optionsFor(text, html, graphics);
  largestProgram();  // made before the timing starts
  CountingConsole console;
  MemorySink textSink;
  MemorySink htmlSink;
  Listings listings(options, textSink, htmlSink);
  for (auto _ : state) {
    console.shown = 0;
    console.colorSets = 0;
    walkOnce(console, options, listings, textSink, htmlSink);
    benchmark::DoNotOptimize(console.shown);
  }
  reportSizes(state, textSink, htmlSink);
  state.counters["console_bytes"] = static_cast<double>(console.shown);
  state.counters["colour_changes"] = static_cast<double>(console.colorSets);
}

void BM_WalkConsoleOnly(benchmark::State& state) { walkWithCountingConsole(state, false, false, false); }
void BM_WalkTextOnly(benchmark::State& state) { walkWithCountingConsole(state, true, false, false); }
void BM_WalkHtmlOnly(benchmark::State& state) { walkWithCountingConsole(state, false, true, false); }
void BM_WalkHtmlGraphicsOnly(benchmark::State& state) { walkWithCountingConsole(state, false, true, true); }
void BM_WalkAllThree(benchmark::State& state) { walkWithCountingConsole(state, true, true, false); }
void BM_WalkAllThreeGraphics(benchmark::State& state) { walkWithCountingConsole(state, true, true, true); }

// The same walk with the terminal console itself making the escape sequences and row breaks.
void walkWithTerminalConsole(benchmark::State& state, bool graphics) {
  const RunOptions options = optionsFor(true, true, graphics);
  largestProgram();  // made before the timing starts
  MemorySink screen;
  EndedKeyboard keyboard;
  MemoryTerminal terminal;
  TextConsole console(screen, keyboard, terminal);
  console.setUp();
  MemorySink textSink;
  MemorySink htmlSink;
  Listings listings(options, textSink, htmlSink);
  std::size_t screenBytes = 0;
  for (auto _ : state) {
    screen.bytes.clear();
    walkOnce(console, options, listings, textSink, htmlSink);
    console.flush();
    screenBytes = screen.bytes.size();
    benchmark::DoNotOptimize(screen.bytes.data());
  }
  reportSizes(state, textSink, htmlSink);
  state.counters["screen_bytes"] = static_cast<double>(screenBytes);
}

void BM_WalkAllThreeTerminal(benchmark::State& state) { walkWithTerminalConsole(state, false); }
void BM_WalkAllThreeGraphicsTerminal(benchmark::State& state) { walkWithTerminalConsole(state, true); }

// What a run spends on its writers before the walk, with both listings and graphics.
void BM_ListingSetUp(benchmark::State& state) {
  const RunOptions options = optionsFor(true, true, true);
  MemorySink textSink;
  MemorySink htmlSink;
  for (auto _ : state) {
    Listings listings(options, textSink, htmlSink);
    benchmark::DoNotOptimize(&listings);
  }
}

// With repetitions, the highest value of each column beside the median: on a machine whose
// speed swings, the best rate is the one the code reaches when nothing else takes the core.
double maxOf(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

}  // namespace

BENCHMARK(BM_WalkConsoleOnly)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkTextOnly)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkHtmlOnly)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkHtmlGraphicsOnly)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThree)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThreeGraphics)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThreeTerminal)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_WalkAllThreeGraphicsTerminal)->ComputeStatistics("max", maxOf);
BENCHMARK(BM_ListingSetUp);

BENCHMARK_MAIN();
