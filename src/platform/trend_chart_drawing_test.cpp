#include "platform/trend_chart_drawing.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <functional>

namespace platform {
namespace {

constexpr int kWidth = 730, kHeight = 239;  // the picture box's inside

// A flat curve from `from` to `to` (minute marks) at `change`.
std::vector<ChartPoint> flat(int from, int to, double change) {
  std::vector<ChartPoint> points;
  for (int m = from; m <= to; ++m) points.push_back({m, change});
  return points;
}

std::vector<ChartPoint> joined(std::vector<ChartPoint> a, const std::vector<ChartPoint>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const unsigned char* pixel(const RgbaImage& image, int x, int y) {
  return image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
}

bool is_red(const unsigned char* p) { return p[0] > 200 && p[1] < 90 && p[2] < 90; }
bool is_green(const unsigned char* p) { return p[1] > 200 && p[0] < 90 && p[2] < 90; }

// Where the pixels of one kind lie: bounds and mean row.
struct Extent {
  int count = 0, left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  double mean_row = 0;
};

Extent extent(const RgbaImage& image, const std::function<bool(const unsigned char*)>& kind) {
  Extent e;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!kind(pixel(image, x, y))) continue;
      ++e.count;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
      e.mean_row += y;
    }
  }
  if (e.count > 0) e.mean_row /= e.count;
  return e;
}

// The row holding the most pixels of the zero line's grey.
int zero_row(const RgbaImage& image) {
  int best = -1, best_count = 0;
  for (int y = 0; y < image.height; ++y) {
    int count = 0;
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = pixel(image, x, y);
      count += p[0] == 128 && p[1] == 128 && p[2] == 128;
    }
    if (count > best_count) best = y, best_count = count;
  }
  return best;
}

RgbaImage draw(std::vector<ChartPoint> points, std::string caption = {},
               std::string value_label = {}) {
  return draw_trend_chart({.points = std::move(points),
                           .date = "2026-05-08",
                           .value_label_gbk = std::move(value_label),
                           .caption_gbk = std::move(caption)},
                          kWidth, kHeight);
}

TEST(TrendChartDrawing, ImageHasTheRequestedSize) {
  struct Case {
    int width, height, want_width, want_height;
  };
  for (Case c : {Case{kWidth, kHeight, kWidth, kHeight}, Case{300, 120, 300, 120}, Case{3, 2, 3, 2},
                 Case{0, 50, 0, 50}, Case{-4, 50, 0, 50}, Case{5000, 20, 4096, 20}}) {
    RgbaImage image = draw_trend_chart({.points = flat(0, 240, 0.3)}, c.width, c.height);
    EXPECT_EQ(image.width, c.want_width) << c.width << "x" << c.height;
    EXPECT_EQ(image.height, c.want_height) << c.width << "x" << c.height;
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(c.want_width) * c.want_height * 4);
  }
}

TEST(TrendChartDrawing, RedAboveZeroGreenAtOrBelowOnAnAxisSymmetricAroundZero) {
  RgbaImage up = draw(flat(0, 240, 0.5));
  RgbaImage down = draw(flat(0, 240, -0.5));
  RgbaImage level = draw(flat(0, 240, 0.0));
  Extent up_red = extent(up, is_red), down_green = extent(down, is_green);
  ASSERT_GT(up_red.count, 240);
  ASSERT_GT(down_green.count, 240);
  EXPECT_EQ(extent(up, is_green).count, 0);
  EXPECT_EQ(extent(down, is_red).count, 0);
  EXPECT_EQ(extent(level, is_red).count, 0);
  EXPECT_GT(extent(level, is_green).count, 240);

  // At the smallest span (+-0.5 %) those two lines lie at the plot's top
  // and bottom, the zero line halfway between them.
  int zero = zero_row(up);
  EXPECT_EQ(zero_row(down), zero);
  EXPECT_NEAR((up_red.mean_row + down_green.mean_row) / 2, zero + 0.5, 1.0);
  EXPECT_NEAR(extent(level, is_green).mean_row, zero + 0.5, 1.0);
  EXPECT_GT(zero - up_red.mean_row, 50);  // the plot fills the image's height

  // +0.25 % sits halfway up: the span does not shrink below +-0.5 %.
  double quarter = extent(draw(flat(0, 240, 0.25)), is_red).mean_row;
  EXPECT_NEAR(zero + 0.5 - quarter, (zero + 0.5 - up_red.mean_row) / 2, 1.5);

  // A 2 % curve sets a span of +-2 %: 2 % at the top, 1 % halfway up.
  RgbaImage wide = draw(joined(flat(0, 120, 2.0), flat(121, 240, 1.0)));
  EXPECT_NEAR(extent(wide, is_red).top, up_red.top, 1);
  auto right_half_red = [&](const unsigned char* p) {
    return is_red(p) && (p - wide.pixels.data()) / 4 % kWidth > kWidth * 3 / 4;
  };
  EXPECT_NEAR(extent(wide, right_half_red).mean_row, quarter, 1.5);
}

TEST(TrendChartDrawing, TheLunchBreakTakesNoWidth) {
  Extent day = extent(draw(flat(0, 240, 0.3)), is_red);
  Extent morning = extent(draw(flat(0, 120, 0.3)), is_red);
  Extent afternoon = extent(draw(flat(120, 240, 0.3)), is_red);
  // 09:30 to 11:30 is half the session's width, 13:00 to 15:00 the other half.
  EXPECT_EQ(morning.left, day.left);
  EXPECT_NEAR(morning.right, (day.left + day.right) / 2.0, 1.5);
  EXPECT_NEAR(afternoon.left, (day.left + day.right) / 2.0, 1.5);
  EXPECT_EQ(afternoon.right, day.right);
  EXPECT_GT(day.right - day.left, kWidth * 3 / 4);
}

TEST(TrendChartDrawing, ASegmentCrossingZeroChangesColourAtTheCrossing) {
  Extent day = extent(draw(flat(0, 240, 0.3)), is_red);
  RgbaImage image = draw(joined(flat(0, 120, 0.4), flat(121, 240, -0.4)));
  int zero = zero_row(image);
  Extent red = extent(image, is_red), green = extent(image, is_green);
  double crossing = day.left + (day.right - day.left) * 120.5 / 240;
  EXPECT_NEAR(red.right, crossing, 1.5);
  EXPECT_NEAR(green.left, crossing, 1.5);
  // The steep part from +0.4 to -0.4 is red above the zero line, green below.
  EXPECT_LE(red.bottom, zero + 1);
  EXPECT_GE(green.top, zero - 1);
  EXPECT_GT(red.bottom, red.top + 40);
}

TEST(TrendChartDrawing, NothingOutsideTheSessionIsDrawn) {
  RgbaImage day = draw(flat(0, 240, 0.3));
  std::vector<ChartPoint> more = flat(0, 240, 0.3);
  more.push_back({241, -3.0});
  more.push_back({300, -3.0});
  more.push_back({-1, -3.0});
  EXPECT_EQ(draw(more).pixels, day.pixels);
  EXPECT_EQ(draw({{250, 0.3}, {-5, 0.3}}).pixels, draw({}).pixels);
}

TEST(TrendChartDrawing, WithoutPointsSaysSoInTheCjkFont) {
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei")});
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"))
      << "install fonts-wqy-microhei";

  RgbaImage empty = draw({});
  EXPECT_EQ(extent(empty, is_red).count + extent(empty, is_green).count, 0);
  int zero = zero_row(empty);
  auto dark_above_zero = [&](const unsigned char* p) {
    std::size_t at = static_cast<std::size_t>(p - empty.pixels.data()) / 4;
    int x = static_cast<int>(at % kWidth), y = static_cast<int>(at / kWidth);
    return p[0] < 100 && p[1] < 100 && p[2] < 100 && y > zero - 60 && y < zero && x > kWidth / 3 &&
           x < kWidth * 2 / 3;
  };
  EXPECT_GT(extent(empty, dark_above_zero).count, 30);  // the text in the middle of the plot
}

TEST(TrendChartDrawing, CaptionAndNewestValueGoAboveThePlot) {
  std::vector<ChartPoint> points = flat(0, 240, 0.5);
  RgbaImage plain = draw(points);
  RgbaImage captioned = draw(points, "\xB9\xC0\xD6\xB5 +0.52%");  // GBK "估值 +0.52%"
  RgbaImage other_value = draw(joined(points, {{240, 0.4}}));
  RgbaImage labelled = draw(points, {}, "\xB9\xC0\xCB\xE3");  // GBK "估算"
  int plot_top = extent(plain, is_red).top;
  for (const RgbaImage* changed : {&captioned, &other_value, &labelled}) {
    int first_changed_row = -1, last_changed_row = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (std::equal(pixel(plain, x, y), pixel(plain, x, y) + 4, pixel(*changed, x, y))) continue;
        if (first_changed_row < 0) first_changed_row = y;
        last_changed_row = y;
      }
    }
    ASSERT_GE(first_changed_row, 0);
    EXPECT_LT(first_changed_row, plot_top);
    if (changed != &other_value) {
      EXPECT_LT(last_changed_row, plot_top);
    }
  }
}

}  // namespace
}  // namespace platform
