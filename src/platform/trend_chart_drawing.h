// Today's trend chart drawn by the program: a fund's change through one
// trading session as an image for the picture box. A pure function of the
// points, the texts and the size, so tests compare its pixels. Needs the
// program's application object (fonts); user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/png_decoder.h"

namespace platform {

// The last minute mark of a session: 09:30 is 0, 11:30 and 13:00 are both
// 120 (the lunch break takes no width), 15:00 is 240.
inline constexpr int kChartSessionMinutes = 240;

struct ChartPoint {
  int session_minute = 0;     // 0..kChartSessionMinutes; others are not drawn
  double change_percent = 0;  // the change at that minute
};

struct TrendChart {
  std::vector<ChartPoint> points = {};  // any order; one per minute mark
  std::string date = {};                // the session's date ("2026-05-08"), ASCII
  std::string value_label_gbk = {};     // what the newest value is ("估算"), GBK; may be empty
  std::string caption_gbk = {};         // an extra text beside the date, GBK; may be empty
};

// The chart in an image of `width` x `height` pixels (each clamped to
// 0..4096): the session's 240 minutes across the plot, labelled at 09:30,
// 10:30, 11:30/13:00, 14:00 and 15:00; a percent axis symmetric around a
// zero line whose half-span is the largest |change|, at least 0.5 %,
// rounded up to a multiple of 0.5 % (up to 5 %), of 1 % (up to 10 %) or of
// 5 %; the line red (0x0000FF, RGB 255, 0, 0) above zero and green
// (0x00FF00) at or below it, a segment that crosses zero split at the
// crossing. Above the plot: the date, the newest change with its label
// ("估算 +0.52%") and the caption. Without a point in the session the plot says "暂无走势".
RgbaImage draw_trend_chart(const TrendChart& chart, int width, int height);

}  // namespace platform
