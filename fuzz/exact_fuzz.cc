// The libFuzzer entry for exact listings: every input is walked as a program file, listed exactly,
// and read back by the tokenizer, which must give the lines that the walk read, links made anew.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/output_buffer.h"
#include "output/text_listing_writer.h"
#include "run_error.h"
#include "testing/program_lines.h"
#include "testing/string_sink.h"
#include "tools/basic_tokenizer.h"

using namespace lumvane;

namespace {

// The lines as the walk read them.
class LineRecord : public Listing {
 public:
  void writeLoadAddress(std::string_view line) override { loadLine = std::string(line); }
  void writeLine(const ProgramLine& line) override {
    NumberedLine numbered;
    numbered.number = static_cast<unsigned>(std::stoul(std::string(line.numberText.view())));
    for (const LineRun& run : line) numbered.body += run.bytes;
    lines.push_back(numbered);
  }
  std::string loadLine;
  std::vector<NumberedLine> lines;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string file(size, '\0');
  for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<char>(data[i]);
  StringSink sink;
  OutputBuffer out(sink);
  TextListingWriter writer(out, ListingStyle{true});
  LineRecord record;
  try {
    walkInto(file, {&writer, &record});
    out.flush();
  } catch (const RunError&) {
    return 0;  // past the size limit: no whole listing to read back
  }
  const unsigned loadAddress = std::stoul(record.loadLine.substr(record.loadLine.size() - 4), nullptr, 16);
  const TokenizedProgram rebuilt = tokenizeBasic(sink.bytes);
  // A program that would run past $FFFF cannot be made again, wherever it was loaded.
  if (!rebuilt.ok() && rebuilt.error == "the program runs past address $FFFF") return 0;
  if (!rebuilt.ok() || rebuilt.bytes != programFile(record.lines, loadAddress)) {
    std::fprintf(stderr, "exact listing not read back: %s\n%s\n", rebuilt.error.c_str(), sink.bytes.c_str());
    std::abort();
  }
  return 0;
}
