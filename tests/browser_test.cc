// Each example's HTML page as a real browser reads it: headless Chromium loads the page that the built
// program wrote and hands back its document; the listing in the PRE element must read as the text
// listing, and with graphics its images must be those that the tables give, ALT texts included.
// With the image path at the built bitmap set, every image must load and show its glyph.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tables/bitmap_file_name.h"
#include "tables/char_tables.h"
#include "testing/listing_text.h"
#include "testing/program_file.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "testing/test_files.h"
#include "tools/glyph_set.h"

namespace lumvane {

namespace {

const std::filesystem::path& kExamples = examplesFolder();
constexpr int kBrowserTimeoutMs = 30000;
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
// Stands for an image in the text of a listing, so that text and images are compared in place.
constexpr char kImageMark = '\x01';
constexpr std::string_view kImagePath = "pics/";
constexpr std::string_view kImageTag = "<IMG SRC=";

std::optional<std::string> findBrowser() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string candidate = folder + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return std::nullopt;
}

struct BrowserResult {
  std::string document;
  bool timedOut = false;
  int exitCode = -1;
};

// Chromium starts helper processes; all of them share the process group that the child leads, so the
// whole group is ended at the deadline, and whatever is left of it once the document is in.
BrowserResult dumpDocument(const std::string& browser, const std::string& profile, const std::string& page,
                           const std::vector<std::string>& extraArguments = {}) {
  std::vector<std::string> arguments = {browser,
                                        "--headless",
                                        "--disable-gpu",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + profile,
                                        "--dump-dom"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  arguments.push_back("file://" + page);
  if (::geteuid() == 0) arguments.insert(arguments.begin() + 1, "--no-sandbox");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int output[2];
  if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(output[1], 1);
    ::dup2(null, 2);
    ::close(output[0]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::close(output[1]);

  BrowserResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBrowserTimeoutMs);
  auto left = [&deadline] {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, ms.count()));
  };
  pollfd stream = {output[0], POLLIN, 0};
  char buffer[65536];
  while (left() > 0) {
    if (::poll(&stream, 1, left()) <= 0) continue;
    const ssize_t got = ::read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    result.document.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(output[0]);

  int status = 0;
  pid_t reaped = 0;
  while ((reaped = ::waitpid(pid, &status, WNOHANG)) == 0 && left() > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (reaped == 0) {
    result.timedOut = true;
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  ::kill(-pid, SIGKILL);
  return result;
}

struct Image {
  std::string source;
  std::string alt;  // "(none)" when the element has no ALT
  bool operator==(const Image& other) const { return source == other.source && alt == other.alt; }
};

std::ostream& operator<<(std::ostream& os, const Image& image) {
  return os << "src=" << image.source << " alt=" << image.alt;
}

// The text of a listing, each image as kImageMark, and its images in order.
struct Listing {
  std::string text;
  std::vector<Image> images;
};

std::string decodeEntities(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    const std::string_view name = text.substr(i, end == std::string_view::npos ? 1 : end - i + 1);
    if (name == "&amp;")
      out += '&';
    else if (name == "&lt;")
      out += '<';
    else if (name == "&gt;")
      out += '>';
    else if (name == "&quot;")
      out += '"';
    else if (name == "&nbsp;")
      out += kNoBreakSpace;
    else
      out += name;  // left as it is, so that the comparison shows it
    i += name.size() - 1;
  }
  return out;
}

// The value of attribute `name` in a start tag as the browser writes it out: name="value".
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t start = tag.find(key);
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t from = start + key.size();
  const std::size_t end = tag.find('"', from);
  if (end == std::string_view::npos) return std::nullopt;
  return decodeEntities(tag.substr(from, end - from));
}

// The PRE element of the document that the browser built, read back from its serialisation.
std::optional<Listing> preformattedListing(const std::string& document) {
  const std::size_t open = document.find("<pre>");
  const std::size_t close = document.find("</pre>");
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  const std::string_view content = std::string_view(document).substr(open + 5, close - open - 5);
  Listing listing;
  std::size_t i = 0;
  while (i < content.size()) {
    if (content[i] != '<') {
      const std::size_t next = std::min(content.find('<', i), content.size());
      listing.text += decodeEntities(content.substr(i, next - i));
      i = next;
      continue;
    }
    // Attribute values hold no '>' here: the browser writes it out as "&gt;".
    const std::size_t end = content.find('>', i);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = content.substr(i, end - i + 1);
    if (tag.substr(0, 4) == "<img") {
      listing.text += kImageMark;
      listing.images.push_back(
          Image{attribute(tag, "src").value_or("(none)"), attribute(tag, "alt").value_or("(none)")});
    }
    i = end + 1;
  }
  return listing;
}

// What the PRE element must read as when the page shows text: the LOAD address line behind a
// no-break space, an empty line, then each listing line behind the blank that opens its number.
std::string expectedText(const std::string& program, const std::string& textListing) {
  std::string text = std::string(kNoBreakSpace) + loadAddressLine(program) + "\n\n";
  std::istringstream lines(withoutCarriageReturns(textListing));
  for (std::string line; std::getline(lines, line);) text += " " + line + "\n";
  return text;
}

// What the PRE element must hold when the page shows graphics, straight from the graphics tables.
Listing expectedGraphics(const std::string& program, const CharTables& tables,
                         std::string_view imagePath = kImagePath) {
  std::size_t position = 0;
  auto byte = [&program, &position]() -> unsigned {
    const unsigned value = position < program.size() ? static_cast<unsigned char>(program[position]) : 0;
    ++position;
    return value;
  };
  auto word = [&byte] {
    const unsigned low = byte();
    return low + 256 * byte();
  };
  Listing listing;
  listing.text = std::string(kNoBreakSpace) + loadAddressLine(program) + "\n\n";
  position = 2;
  while (position < program.size() && word() != 0) {
    listing.text += " " + std::to_string(word()) + " ";
    bool inQuote = false;
    for (unsigned code = byte(); code != 0; code = byte()) {
      if (code == '"') {
        listing.text += '"';
        inQuote = !inQuote;
        continue;
      }
      const CharTables::GraphicsEntry entry =
          tables.htmlEntry(static_cast<std::uint8_t>(code), true, inQuote);
      if (entry.image < 0) {
        listing.text += std::string(entry.text);
        continue;
      }
      Image image;
      image.source = std::string(imagePath) + std::string(bitmapFileName(entry.image));
      std::string alt;
      for (const char c : entry.text) {
        if (c != ' ') alt += c;
      }
      image.alt =
          entry.text.size() > 1 && entry.text.front() == '{' && entry.text != "{SYM}" ? alt : "(none)";
      listing.text += kImageMark;
      listing.images.push_back(image);
    }
    listing.text += "\n";
  }
  return listing;
}

class BrowserPage : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = findBrowser();
    if (!browser_) {
      GTEST_SKIP() << "chromium is not installed, so the pages are not checked in a browser "
                      "(apt-get install chromium; .ci/run installs it)";
    }
  }

  // Lists `name`.prg in `folder` with the built program, answering the questions with `answers`.
  bool makePage(const std::string& name, const std::string& answers, ScratchFolder& folder) {
    PipedRun run;
    run.input = name + "\n" + answers;
    run.directory = folder.path();
    const PipedResult made = runPiped(run);
    EXPECT_TRUE(made.status.exitedWith(0)) << made.status << "\n" << made.output;
    return folder.exists(name + ".htm");
  }

  // Makes the page of example `name` with the built program and has the browser read it.
  std::optional<Listing> pageAsBrowserReadsIt(const std::string& name, const std::string& answers,
                                              ScratchFolder& folder) {
    folder.write(name + ".prg", readAll(kExamples / (name + ".prg")));
    if (!makePage(name, answers, folder)) return std::nullopt;

    const BrowserResult read =
        dumpDocument(*browser_, folder.pathOf("profile"), folder.pathOf(name + ".htm"));
    EXPECT_FALSE(read.timedOut) << "chromium did not finish within " << kBrowserTimeoutMs << " ms";
    EXPECT_EQ(read.exitCode, 0);
    const std::optional<Listing> listing = preformattedListing(read.document);
    EXPECT_TRUE(listing.has_value()) << "no PRE element in what chromium read:\n" << read.document;
    return listing;
  }

  std::optional<std::string> browser_;
  const CharTables* tables_ = &charTables();
};

TEST_F(BrowserPage, ListingReadsAsTheTextListing) {
  for (const std::string& name : exampleNames(".prg")) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    const std::optional<Listing> page = pageAsBrowserReadsIt(name, "yyn", folder);  // text, HTML, no graphics
    if (!page) return;
    const std::string program = folder.read(name + ".prg");
    EXPECT_EQ(page->text, expectedText(program, folder.read(name + ".txt")));
    EXPECT_EQ(folder.read(name + ".txt"), readAll(kExamples / (name + ".txt")));
    EXPECT_TRUE(page->images.empty()) << page->images.size() << " images in a page without graphics";
  }
}

TEST_F(BrowserPage, ImagesAndTheirAltTextsAreThoseOfTheTables) {
  std::size_t imageCount = 0;
  for (const std::string& name : exampleNames(".prg")) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    // No text listing, HTML, graphics, and an image path.
    const std::optional<Listing> page =
        pageAsBrowserReadsIt(name, "nyy" + std::string(kImagePath) + "\n", folder);
    if (!page) return;
    const Listing expected = expectedGraphics(folder.read(name + ".prg"), *tables_);
    EXPECT_EQ(page->text, expected.text);
    EXPECT_EQ(page->images, expected.images);
    imageCount += page->images.size();
  }
  EXPECT_GT(imageCount, 100u) << "the examples should show many graphics characters";
}

// A page beside the listing that opens it in a frame and, once the frame and all its images have
// loaded, reports each image: its source, its natural size and its dots as the browser decoded them,
// `#` dark, `.` light, `?` anything else. Reading the frame and the pixels of file pages needs
// --allow-file-access-from-files.
constexpr std::string_view kImageReport = R"page(<!DOCTYPE html>
<html><body><pre id=report>not run</pre><iframe id=page src="codes.htm"></iframe>
<script>
window.addEventListener('load', () => {
  const report = document.getElementById('report');
  const page = document.getElementById('page').contentDocument;
  if (!page) { report.textContent = 'the frame cannot be read'; return; }
  const canvas = document.createElement('canvas');
  const lines = [];
  for (const image of page.images) {
    const width = image.naturalWidth, height = image.naturalHeight;
    let dots = '-';
    if (image.complete && width > 0 && height > 0) {
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, width, height).data;
      dots = '';
      for (let i = 0; i < data.length; i += 4) {
        const [r, g, b, a] = [data[i], data[i + 1], data[i + 2], data[i + 3]];
        dots += a !== 255 ? '?' : r < 64 && g < 64 && b < 64 ? '#' : r > 191 && g > 191 && b > 191 ? '.' : '?';
      }
    }
    lines.push(image.getAttribute('src') + ' ' + width + 'x' + height + ' ' + dots);
  }
  report.textContent = lines.join('\n');
});
</script></body></html>
)page";

struct ShownImage {
  std::string source;
  std::string size;
  std::string dots;
};

std::vector<ShownImage> imageReport(const std::string& document) {
  const std::string open = "<pre id=\"report\">";
  const std::size_t from = document.find(open);
  const std::size_t to = document.find("</pre>", from);
  std::vector<ShownImage> images;
  if (from == std::string::npos || to == std::string::npos) return images;
  std::istringstream lines(
      decodeEntities(std::string_view(document).substr(from + open.size(), to - from - open.size())));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    ShownImage image;
    fields >> image.source >> image.size >> image.dots;
    images.push_back(image);
  }
  return images;
}

std::string dotsOf(const GlyphBitmap& glyph) {
  std::string dots;
  for (int row = 0; row < kGlyphSize; ++row) {
    for (int column = 0; column < kGlyphSize; ++column) dots += glyph.dark(row, column) ? '#' : '.';
  }
  return dots;
}

TEST_F(BrowserPage, EveryBitmapOfTheSetLoadsAndReversedOnesAreThePlainOnesInverted) {
  const std::string imagePath = std::string(LUMVANE_GLYPH_DIR) + "/";
  if (imagePath.find_first_of(" ,\"") != std::string::npos) {
    GTEST_SKIP() << "the build folder's path holds a blank, comma or quote, which an image path cannot: "
                 << imagePath;
  }
  // Every code but the quote, outside quotes on line 10 and inside them on line 20.
  std::string codes;
  for (int code = 1; code < 256; ++code) {
    if (code != '"') codes += static_cast<char>(code);
  }
  ScratchFolder folder;
  const std::string program = programFile({{10, codes}, {20, "\"" + codes}});
  folder.write("codes.prg", program);
  ASSERT_TRUE(makePage("codes", "nyy" + imagePath + "\n", folder));  // no text listing, HTML, graphics
  folder.write("report.htm", kImageReport);

  const BrowserResult read = dumpDocument(*browser_, folder.pathOf("profile"), folder.pathOf("report.htm"),
                                          {"--allow-file-access-from-files"});
  EXPECT_FALSE(read.timedOut) << "chromium did not finish within " << kBrowserTimeoutMs << " ms";
  const std::vector<ShownImage> shown = imageReport(read.document);
  const Listing expected = expectedGraphics(program, *tables_, imagePath);
  ASSERT_EQ(shown.size(), expected.images.size()) << read.document;

  std::map<int, std::string> dotsByName;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i].source);
    ASSERT_EQ(shown[i].source, expected.images[i].source);
    const int name = std::stoi(shown[i].source.substr(imagePath.size(), 2), nullptr, 16);
    EXPECT_EQ(shown[i].size, "8x8") << "an image that did not load has a natural width of 0";
    EXPECT_EQ(shown[i].dots, dotsOf(GlyphSet::builtIn().forBitmap(name)));
    dotsByName[name] = shown[i].dots;
  }
  std::vector<int> names;
  for (const auto& entry : dotsByName) names.push_back(entry.first);
  EXPECT_EQ(names, bitmapNames()) << "the program should show every bitmap of the set";

  // The reversed characters whose plain form the set holds too, compared as the browser shows them.
  std::map<int, int> plainOf = {{0x9c, 0x2c}, {0x9e, 0x2e}, {0x9f, 0x2f}};
  for (int name = 0xc0; name <= 0xdf; ++name) plainOf[name] = name - 0x80;
  for (const auto& [reversed, plain] : plainOf) {
    std::string inverse = dotsByName[plain];
    for (char& dot : inverse) dot = dot == '#' ? '.' : dot == '.' ? '#' : dot;
    EXPECT_EQ(dotsByName[reversed], inverse)
        << bitmapFileName(reversed) << " against " << bitmapFileName(plain);
  }
}
}  // namespace

namespace {

TEST_F(BrowserPage, ImagesAreFoundInFoldersWhoseNamesMarkupOrUrlsWouldMisread) {
  // 10 PRINT "{CLR}": one image, d3.bmp, in the page.
  const std::string program = programFile({{10, "\x99\"\x93\""}});
  const std::string glyphs = std::string(LUMVANE_GLYPH_DIR) + "/";
  struct Case {
    std::string folderName;
    std::string source;  // as the page writes it
  };
  const Case cases[] = {
      {"my pics", "my%20pics/d3.bmp"},
      {"bilder-\xc3\xa9", "bilder-%C3%A9/d3.bmp"},
      {"x onerror=alert(1) y", "x%20onerror%3Dalert(1)%20y/d3.bmp"},
      {"a\">x<b>", "a%22%3Ex%3Cb%3E/d3.bmp"},
      {"50%#?&", "50%25%23%3F%26/d3.bmp"},
  };
  for (const Case& c : cases) {
    const std::string& folderName = c.folderName;
    SCOPED_TRACE(folderName);
    ScratchFolder folder;
    folder.write("codes.prg", program);
    std::filesystem::create_directory(folder.pathOf(folderName));
    std::filesystem::copy_file(glyphs + "d3.bmp", folder.pathOf(folderName + "/d3.bmp"));
    ASSERT_TRUE(makePage("codes", "nyy" + folderName + "/\n", folder));
    folder.write("report.htm", kImageReport);
    const BrowserResult read = dumpDocument(*browser_, folder.pathOf("profile"), folder.pathOf("report.htm"),
                                            {"--allow-file-access-from-files"});
    EXPECT_FALSE(read.timedOut) << "chromium did not finish within " << kBrowserTimeoutMs << " ms";
    const std::vector<ShownImage> shown = imageReport(read.document);
    // Exactly the one image, no element or attribute more, and it loaded from that folder.
    ASSERT_EQ(shown.size(), 1u) << read.document;
    EXPECT_EQ(shown[0].source, c.source);
    EXPECT_EQ(shown[0].size, "8x8") << "the browser did not find " << folderName << "/d3.bmp";
    EXPECT_EQ(shown[0].dots, dotsOf(GlyphSet::builtIn().forBitmap(0xd3)));
  }
}

}  // namespace

namespace {

TEST_F(BrowserPage, BaseNameShowsAsTypedAndAddsNoMarkup) {
  const std::string program = programFile({{10, "\x99\"HI\""}});
  for (const std::string name : {"<img src=x onerror=alert(1)>", "a&b", "x<y", "say \"hi\""}) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    folder.write(name + ".prg", program);
    ASSERT_TRUE(makePage(name, "nyn", folder));
    const BrowserResult read =
        dumpDocument(*browser_, folder.pathOf("profile"), folder.pathOf(name + ".htm"));
    EXPECT_FALSE(read.timedOut);
    EXPECT_EQ(read.document.find("<img"), std::string::npos) << read.document;
    const std::size_t title = read.document.find("<title>");
    ASSERT_NE(title, std::string::npos) << read.document;
    const std::size_t titleEnd = read.document.find("</title>", title);
    EXPECT_EQ(decodeEntities(read.document.substr(title + 7, titleEnd - title - 7)),
              name + ".prg for the Vic 20");
    const std::size_t bold = read.document.find("<b>");
    ASSERT_NE(bold, std::string::npos) << read.document;
    EXPECT_EQ(decodeEntities(read.document.substr(bold + 3, read.document.find("</b>", bold) - bold - 3)),
              name + ".prg");
  }
}

}  // namespace

}  // namespace lumvane
