/// One program in a PC64 file (.p00, .p01...): the "C64File" header with the program's name, then its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "decode/container.h"

namespace lumvane {

class Pc64File : public Container {
 public:
  /// The signature, the name (16 bytes and a 0), the record size of a relative file.
  static constexpr std::size_t kHeaderSize = 26;

  /// True when `bytes` begin with the signature "C64File" and a 0, whatever the file is called.
  static bool hasSignature(std::string_view bytes);

  /// `bytes` is the whole file and must outlive this. A file cut short in its header is damaged.
  explicit Pc64File(std::string_view bytes);

  std::string program(std::size_t index) const override;

 private:
  std::string_view bytes_;
};

}  // namespace lumvane
