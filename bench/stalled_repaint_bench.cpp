// How soon the window repaints while web_request waits on a host that never
// accepts: a thread sends the shown window an expose every 50 ms and times
// each repaint, across one request with a 3 s limit. Prints the median and
// the slowest, and ends with `repaint during a stalled request: T ms` (the
// median; aim: at most 100 ms).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "http/web_request.h"
#include "platform/application.h"
#include "platform/events.h"
#include "platform/testing/local_servers.h"
#include "platform/testing/wait_probe.h"
#include "platform/window.h"

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // nothing here is for the eye
  platform::Application application;
  platform::Window window({.title = "bench", .outer_width = 480, .outer_height = 360});
  window.show();
  platform::process_pending_events();

  testing_servers::FullListener listener;
  std::vector<double> times = platform::probe::expose_repaint_ms(
      window, [&] { web_request(listener.url("/"), {.timeout_seconds = 3}); },
      {.count = 40, .first_ms = 100, .interval_ms = 50, .give_up_ms = 2000});
  int missed = static_cast<int>(std::count(times.begin(), times.end(), -1.0));
  std::erase(times, -1.0);
  if (times.empty()) {
    std::printf("no expose was repainted during the request (%d missed)\n", missed);
    return 1;
  }
  std::sort(times.begin(), times.end());
  double median = times[times.size() / 2];
  std::printf("exposes repainted during the request: %zu, missed: %d, slowest %.1f ms\n",
              times.size(), missed, times.back());
  std::printf("repaint during a stalled request: %.1f ms\n", median);
  return missed == 0 ? 0 : 1;
}
