/*
 * Turns typed lines and keys into answers, asking again while one cannot be used. askLine hands
 * each line to parseLineAnswer, where nothing means ask again and an empty string is a valid
 * answer. Break, overlong lines and the end of key input leave by exception.
 */
#include "run/dialogue.h"

#include "run_error.h"
#include "text/ascii_case.h"

namespace lumvane {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kEnterKey = '\r';
constexpr std::string_view kRemovedSuffix = ".PRG";

bool onlyBlanks(std::string_view text) { return text.find_first_not_of(kBlank) == std::string_view::npos; }

}  // namespace

std::optional<std::string> parseLineAnswer(std::string_view line) {
  const std::size_t start = line.find_first_not_of(kBlank);
  if (start == std::string_view::npos) return std::string();
  line.remove_prefix(start);
  if (line.front() == kQuote) {
    line.remove_prefix(1);
    const std::size_t close = line.find(kQuote);
    // Without a closing quote the rest of the line is the answer, trailing blanks and commas
    // included.
    if (close == std::string_view::npos) return std::string(line);
    if (!onlyBlanks(line.substr(close + 1))) return std::nullopt;
    return std::string(line.substr(0, close));
  }
  if (line.find(kComma) != std::string_view::npos) return std::nullopt;
  // The first character is no blank here, so a last one is always found: "GAME  " finds index 3
  // and keeps 4 characters.
  return std::string(line.substr(0, line.find_last_not_of(kBlank) + 1));
}

std::string_view baseNameOf(std::string_view answer) {
  // The length is tested first, as the subtraction would wrap around for a shorter answer.
  if (answer.size() >= kRemovedSuffix.size() &&
      sameIgnoringCase(answer.substr(answer.size() - kRemovedSuffix.size()), kRemovedSuffix))
    answer.remove_suffix(kRemovedSuffix.size());
  return answer;
}

std::vector<std::string> programFileNames(std::string_view answer) {
  std::vector<std::string> names{std::string(baseNameOf(answer)) + ".prg"};
  // Equal lengths mean that a suffix was removed and ".prg" took its place. "GAME.PRG" gives
  // "GAME.prg", then "GAME.PRG"; "GAME" and "game.prg" give one name each.
  if (names.front().size() == answer.size() && names.front() != answer) names.emplace_back(answer);
  return names;
}

std::string askLine(Console& console, std::string_view prompt) {
  // Each refusal needs a typed line, and the end of input gives an empty one, so this ends.
  for (;;) {
    console.write(prompt);
    console.write("? ");
    const TypedLine typed = console.readLine(kMaxLineLength);
    if (typed.end == LineEnd::kBreak) throw BreakRequest{};
    // A script's overlong answer names something else once it is cut short: nothing is opened.
    if (typed.end == LineEnd::kTooLong) throw RunError("Bad file name", FaultSite::kConsoleInput);
    std::optional<std::string> answer = parseLineAnswer(typed.text);
    if (answer) return *answer;
    console.endLine();
    console.write("Redo from start");
    console.endLine();
  }
}

bool askYesNo(Console& console, std::string_view question, char enterMeans) {
  console.write(question);
  console.endLine();
  for (;;) {
    const Key key = console.waitKey();
    // An empty key is the end of input; without this exit the loop would spin forever.
    if (key.empty()) throw RunError("Input past end of file", FaultSite::kConsoleInput);
    if (key.size() != 1) continue;
    // enterMeans is not converted to upper case, so it must be 'Y' or 'N'; with any other value
    // Enter would be ignored.
    const char answer = key[0] == kEnterKey ? enterMeans : upperAscii(key[0]);
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
  }
}

}  // namespace lumvane
