/// Tells whether two descriptors lead to one file or device, as standard error and the screen may.
#pragma once

namespace lumvane {

/// True when `first` and `second` are open on the same device and inode; false when either is closed.
bool sameOpenFile(int first, int second);

}  // namespace lumvane
