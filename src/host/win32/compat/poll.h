/// What the platform layer names of poll(2) on Windows, where the only wait is a plain one with no
/// descriptors: the text console's pause and the signal watch's wait for a console event.
#pragma once

struct pollfd;
using nfds_t = unsigned long;

/// Waits `timeoutMs` and returns 0 when `descriptors` is null and `count` 0; refuses anything else with -1.
int poll(pollfd* descriptors, nfds_t count, int timeoutMs);
