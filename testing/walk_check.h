/// Walks any bytes as a program file into the screen listing and both listing files, all in memory, and
/// checks what they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lumvane {

/// The dialogue's answers for one walk, what the screen is, and when the user presses Esc.
struct WalkAnswers {
  bool graphics = false;
  std::string_view imagePath;
  /// The question after which line record the walk is told to stop, counted from 0; -1 for never.
  int escapeAt = -1;
  /// A terminal, which asks for each line's colour runs and pieces, rather than a plain stream.
  bool screenShowsPieces = true;
};

/// Answers derived from the bytes, so that every input has its own.
WalkAnswers answersFor(const std::uint8_t* data, std::size_t size);

/// What one walk produced, and the answers it was given.
struct WalkOutputs {
  std::string loadAddressLine;  ///< what the LOAD address line must read for these bytes
  std::string console;          ///< the screen listing's text, each line end as CR LF
  std::string colours;          ///< the colour index that each byte of `console` was shown in
  std::string text;             ///< the text listing file
  std::string html;             ///< the HTML listing file
  bool graphics = false;
  bool coloured = false;      ///< the screen took coloured pieces, not a plain stream
  bool limitReached = false;  ///< the walk ended with "Bad record number"
  int escapePoll = -1;       ///< the question that was answered with a stop, counted from 0; -1 when none was
  std::string otherFailure;  ///< any other failure the walk ended with
};

/// Walks one input after another. The buffers, the listings and a page writer for each set of page
/// answers are kept from one walk to the next: they hold nothing of a walk once it is over, and
/// making them anew would cost more than a short walk does.
class WalkRig {
 public:
  WalkRig();
  ~WalkRig();
  WalkRig(const WalkRig&) = delete;
  WalkRig& operator=(const WalkRig&) = delete;

  /// The walk of `size` bytes at `data` with `answers`; valid until the next walk.
  const WalkOutputs& walk(const std::uint8_t* data, std::size_t size, const WalkAnswers& answers);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

/// One walk on a rig of its own.
WalkOutputs walkBytes(const std::uint8_t* data, std::size_t size, const WalkAnswers& answers);
/// One walk with the answers derived from the bytes.
WalkOutputs walkBytes(const std::uint8_t* data, std::size_t size);

/// The first thing that does not hold of `outputs`, or empty: the screen shows the load address line
/// and then exactly the text listing; each line record gets one stop question; every HTML listing
/// line opens one FONT element at a time and closes each it opens; the page has its foot unless the
/// size limit ended the walk first; the HTML and text listings have the same lines, and without
/// graphics each HTML line, as a browser shows it, is the text line after one blank; a stop ends the
/// walk after the line before it.
std::string checkWalkOutputs(const WalkOutputs& outputs);

/// The first place where `outputs`, of the walk of the bytes with `answers`, differ from what the
/// plain listing of the same bytes says the screen, its colours and the text listing must hold, or
/// empty. The colours are compared only when the screen took coloured pieces, and not for blanks.
std::string checkAgainstPlainListing(const std::uint8_t* data, std::size_t size, const WalkAnswers& answers,
                                     const WalkOutputs& outputs);

/// checkWalkOutputs, then checkAgainstPlainListing, of the walk of the bytes with the answers derived from
/// them, on one rig kept for every call.
std::string walkCheck(const std::uint8_t* data, std::size_t size);

}  // namespace lumvane
