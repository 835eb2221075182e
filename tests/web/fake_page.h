// The page as the page's host sees it, without a browser: a clock that moves
// only when the host sleeps, and events the test queues now or schedules for
// a moment of that clock (they end a sleep that waits for events, as the
// page's do).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "host/web/input_queue.h"

namespace fake_page {

struct Scheduled {
  double atMillis = 0;
  host::web::PageEvent event;
};

struct State {
  double millis = 1;
  std::vector<double> sleeps;  // until when each sleep was to last
  std::deque<host::web::PageEvent> queue;
  std::deque<Scheduled> scheduled;  // in the order of their moments
  int draws = 0;
};

State& Page();
void Reset();

}  // namespace fake_page
