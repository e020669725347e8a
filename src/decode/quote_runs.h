/// Splits a line body into the runs that lie outside and inside quotes.
#pragma once

#include <cstddef>
#include <string_view>

/// Calls `run(first, last, inQuote)` for each run of `body` in order, starting in the quote state
/// `inQuote`. A run ends after each quote: the quote is the last byte of the run it ends, and is
/// rendered in that run's state, as a walk byte by byte renders it before switching. Returns the
/// state after the body. Within a run every byte has the same state, so a caller's loop over a
/// run need not test each byte for a quote.
template <typename Run>
bool forEachQuoteRun(std::string_view body, bool inQuote, Run&& run) {
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t quote = body.find('"', start);
    const std::size_t stop = quote == std::string_view::npos ? body.size() : quote + 1;
    run(body.data() + start, body.data() + stop, inQuote);
    if (quote != std::string_view::npos) inQuote = !inQuote;
    start = stop;
  }
  return inQuote;
}
