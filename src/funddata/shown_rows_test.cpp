#include "funddata/shown_rows.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::pair<int, double>> points_of(const IntradayCurve& curve) {
  std::vector<std::pair<int, double>> points;
  for (const CurvePoint& p : curve.points) points.emplace_back(p.session_minute, p.change_percent);
  return points;
}

TEST(ShownRows, KeepsOnePointPerMinuteOfTheNewestDay) {
  ShownRows shown;
  shown.record("990001", "2026-12-11 10:30", 0.5);
  shown.record("990001", "2026-12-11 09:30", 0.1);
  shown.record("990001", "2026-12-11 10:30", 0.6);  // the same minute: the last value
  shown.record("990001", "2026-12-11 13:00", 0.7);  // the same mark as 11:30
  shown.record("990001", "2026-12-11 12:00", 9.0);  // the lunch break: not a session minute
  shown.record("990001", "2026-12-11 15:05", 9.0);  // after the close
  shown.record("990001", "14:30", 9.0);             // no date
  shown.record("990002", "2026-12-11 14:00", -1.0);
  EXPECT_EQ(shown.of("990001").date, "2026-12-11");
  EXPECT_EQ(points_of(shown.of("990001")),
            (std::vector<std::pair<int, double>>{{0, 0.1}, {60, 0.6}, {120, 0.7}}));

  shown.record("990001", "2026-12-10 14:00", 9.0);  // an older day is ignored
  EXPECT_EQ(shown.of("990001").points.size(), 3u);
  shown.record("990001", "2026-12-14 09:31", -0.2);  // a newer day starts anew
  EXPECT_EQ(shown.of("990001").date, "2026-12-14");
  EXPECT_EQ(points_of(shown.of("990001")), (std::vector<std::pair<int, double>>{{1, -0.2}}));
  EXPECT_EQ(points_of(shown.of("990002")), (std::vector<std::pair<int, double>>{{180, -1.0}}));
  EXPECT_TRUE(shown.of("990003").points.empty());
}

TEST(ShownRows, LastRowsKeepTheirSourceAndEstimatesTheirPoints) {
  ShownRows shown;
  shown.note_row("990001", {.gszzl = "0.52",
                            .gztime = "2026-12-11 10:30",
                            .source = EstimateSource::kService,
                            .growth = 0.52});
  shown.note_row("990021", {.gszzl = "1.65",
                            .gztime = "2026-12-11 14:30",
                            .source = EstimateSource::kComputed,
                            .growth = 1.65});
  shown.note_row("990023", {.gszzl = "0.30",
                            .gztime = "2026-12-11",
                            .source = EstimateSource::kPublished,
                            .growth = 0.30});
  ASSERT_NE(shown.last_row("990001"), nullptr);
  EXPECT_EQ(shown.last_row("990001")->source, EstimateSource::kService);
  EXPECT_EQ(shown.last_row("990021")->source, EstimateSource::kComputed);
  EXPECT_EQ(shown.last_row("990023")->source, EstimateSource::kPublished);
  EXPECT_EQ(shown.last_row("990002"), nullptr);
  // Estimates are points of the chart; a published value is not.
  EXPECT_EQ(points_of(shown.of("990001")), (std::vector<std::pair<int, double>>{{60, 0.52}}));
  EXPECT_EQ(points_of(shown.of("990021")), (std::vector<std::pair<int, double>>{{210, 1.65}}));
  EXPECT_TRUE(shown.of("990023").points.empty());

  // A later row replaces the last one; a removed row has none, its points stay.
  shown.note_row("990001", {.gszzl = "1.00",
                            .gztime = "2026-12-11",
                            .source = EstimateSource::kPublished,
                            .growth = 1.0});
  EXPECT_EQ(shown.last_row("990001")->source, EstimateSource::kPublished);
  shown.forget_row("990001");
  EXPECT_EQ(shown.last_row("990001"), nullptr);
  EXPECT_EQ(shown.of("990001").points.size(), 1u);
}

}  // namespace
