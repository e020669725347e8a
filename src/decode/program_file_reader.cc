#include "decode/program_file_reader.h"


#include "run_error.h"

std::uint8_t ProgramFileReader::readByte() {
  if (position_ < readable_) return static_cast<std::uint8_t>(bytes_[position_++]);
  if (position_ >= kByteLimit) throw RunError("Bad record number", FaultSite::kReadProgram);
  ++position_;
  return 0;
}

ProgramFileReader::LineBody ProgramFileReader::readLineBody() {
  if (position_ >= readable_) {
    // Past the end of the file the end byte is one of its zeros, unless the limit comes first.
    if (position_ >= kByteLimit) return LineBody{{}, false};
    ++position_;
    return LineBody{{}, true};
  }
  const std::string_view rest = bytes_.substr(position_, readable_ - position_);
  const std::size_t end = rest.find('\0');
  if (end != std::string_view::npos) {
    position_ += end + 1;
    return LineBody{rest.substr(0, end), true};
  }
  // The body runs to the end of what can be read: in a file shorter than the limit, the zero
  // past its end is the end byte.
  position_ = readable_;
  const bool ended = readable_ < kByteLimit;
  if (ended) ++position_;
  return LineBody{rest, ended};
}
