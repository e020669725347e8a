/*
 * Implements poll as a plain sleep; any descriptors make it return -1.
 */
#include <windows.h>

#include "poll.h"

int poll(pollfd* descriptors, nfds_t count, int timeoutMs) {
  if (descriptors != nullptr || count != 0) return -1;
  ::Sleep(timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
  return 0;
}

