#include "platform/output_buffer.h"

OutputBuffer::OutputBuffer(ByteSink& sink, std::size_t capacity)
    : sink_(sink), capacity_(capacity), data_(new char[capacity]) {}

void OutputBuffer::flush() {
  if (used_ == 0) return;
  const std::size_t count = used_;
  // Emptied first: after a failed write the bytes are not offered again on the way out.
  used_ = 0;
  sink_.writeBytes(std::string_view(data_.get(), count));
}

void OutputBuffer::spill(std::string_view bytes) {
  flush();
  if (bytes.size() >= capacity_) {
    sink_.writeBytes(bytes);
    return;
  }
  std::memcpy(data_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}
