#include "output/console_listing.h"

#include "output/line_text.h"

void ConsoleListing::writeLoadAddress(std::string_view loadAddressLine) {
  screen_.write(loadAddressLine);
  screen_.endLine();
}

void ConsoleListing::writeLine(const ProgramLine& line) {
  // Grown only: a smaller size would be filled again when a longer line comes.
  const std::size_t room = lineTextRoom(line);
  if (text_.size() < room) text_.resize(room);
  char* const start = text_.data();
  if (!screen_.showsPieces()) {
    // A plain stream takes the text as it is; where the pieces end does not matter to it.
    const char* const stop = writeLineText(line, start, [](const char*, int) {});
    screen_.write(std::string_view(start, static_cast<std::size_t>(stop - start)));
  } else {
    // A piece for the number and at most one for each byte.
    if (ends_.size() < room) ends_.resize(room);
    PieceEnd* end = ends_.data();
    const char* const stop = writeLineText(line, start, [start, &end](const char* at, int color) {
      *end++ = PieceEnd{static_cast<std::uint32_t>(at - start), color};
    });
    screen_.writePieces(std::string_view(start, static_cast<std::size_t>(stop - start)), ends_.data(),
                        static_cast<std::size_t>(end - ends_.data()));
  }
  if (!line.ended) return;
  screen_.setColor(kPcBrightWhite);
  screen_.endLine();
}
