#include "io/output_buffer.h"

namespace lumvane {

OutputBuffer::OutputBuffer(ByteSink& sink, std::size_t capacity)
    : sink_(sink), data_(new char[capacity]), next_(data_.get()), end_(data_.get() + capacity) {}

void OutputBuffer::flush() {
  const std::size_t count = pending();
  if (count == 0) return;
  // Emptied first: after a failed write the bytes are not offered again on the way out.
  next_ = data_.get();
  sink_.writeBytes(std::string_view(data_.get(), count));
}

void OutputBuffer::spill(std::string_view bytes) {
  flush();
  if (bytes.size() >= static_cast<std::size_t>(end_ - next_)) {
    sink_.writeBytes(bytes);
    return;
  }
  std::memcpy(next_, bytes.data(), bytes.size());
  next_ += bytes.size();
}

void OutputBuffer::makeRoom(std::size_t size) {
  flush();
  const auto capacity = static_cast<std::size_t>(end_ - data_.get());
  if (size > capacity) {
    data_.reset(new char[size]);
    next_ = data_.get();
    end_ = next_ + size;
  }
}

}  // namespace lumvane
