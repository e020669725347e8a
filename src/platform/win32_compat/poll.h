/// The one use of poll(2) that the text console shares with Windows: a plain wait, with no descriptors.
#pragma once

struct pollfd;

/// Waits `timeoutMs` and returns 0 when `descriptors` is null and `count` 0; refuses anything else with -1.
int poll(pollfd* descriptors, unsigned long count, int timeoutMs);
