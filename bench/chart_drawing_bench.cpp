// Drawing today's trend chart at the picture box's size: a whole session of
// 241 minutes whose curve crosses zero several times, plus the caption.
// Prints the median of repeated drawings; aim: at most 20 ms.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/application.h"
#include "platform/trend_chart_drawing.h"
#include "timing.h"

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::Application application;
  platform::TrendChart chart{.date = "2026-12-11", .caption_gbk = "\xB9\xC0\xD6\xB5 +0.52%"};
  for (int minute = 0; minute <= platform::kChartSessionMinutes; ++minute) {
    chart.points.push_back({minute, 0.8 * std::sin(minute / 20.0) + minute / 400.0});
  }
  constexpr int kRounds = 50;
  std::vector<double> times;
  std::size_t bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    bench::Clock::time_point start = bench::Clock::now();
    platform::RgbaImage image = platform::draw_trend_chart(chart, 730, 239);
    times.push_back(bench::seconds_since(start));
    bytes += image.pixels.size();
  }
  std::printf("first drawing: %.2f ms (fonts loaded)\n", times.front() * 1000);
  std::printf("chart drawing: %.2f ms (median of %d, 730x239, %zu bytes each)\n",
              bench::median(times) * 1000, kRounds, bytes / kRounds);
  return 0;
}
