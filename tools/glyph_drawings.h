/// The dot drawings of the characters whose pictures a graphics page shows, as readable text.
#pragma once

#include <string_view>

namespace lumvane {

/// One drawing per character: a line with its screen code in two lower-case hexadecimal digits and a
/// note, then eight rows of eight dots, top row first, `#` dark and `.` light. Only plain characters
/// are drawn; their reversed forms are made from them.
std::string_view glyphDrawings();

}  // namespace lumvane
