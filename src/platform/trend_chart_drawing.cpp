#include "platform/trend_chart_drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/native_widget.h"

namespace platform {
namespace {

constexpr int kMaxSide = 4096;
// Beyond this the axis stops growing; the curve is clipped at the plot.
constexpr double kMaxHalfSpan = 1000.0;
// The program's rising rule: a change is above zero when greater than this.
constexpr double kRisingThreshold = 1e-7;

const QColor kBackground(255, 255, 255);
const QColor kGrid(225, 225, 225);
const QColor kZeroLine(128, 128, 128);
const QColor kLabel(64, 64, 64);
const QColor kText(0, 0, 0);
const QColor kRising(255, 0, 0);
const QColor kFalling(0, 255, 0);

struct TimeLabel {
  int minute;
  const char* text;
};
constexpr TimeLabel kTimeLabels[] = {
    {0, "09:30"}, {60, "10:30"}, {120, "11:30/13:00"}, {180, "14:00"}, {240, "15:00"}};

bool rising(double change) { return change > kRisingThreshold; }

// The largest |change|, at least 0.5, rounded up to a tidy step.
double half_span(const std::vector<ChartPoint>& points) {
  double largest = 0.5;
  for (const ChartPoint& point : points)
    largest = std::max(largest, std::abs(point.change_percent));
  largest = std::min(largest, kMaxHalfSpan);
  double step = largest <= 5 ? 0.5 : largest <= 10 ? 1.0 : 5.0;
  return std::ceil(largest / step - 1e-9) * step;
}

// "+0.52%", "-1.20%", "0.00%": two decimals, locale-free, no "-0.00".
QString percent_text(double value) {
  QString digits = QString::number(std::abs(value), 'f', 2);
  bool zero = digits == QStringLiteral("0.00");
  return (zero        ? QString()
          : value > 0 ? QStringLiteral("+")
                      : QStringLiteral("-")) +
         digits + QLatin1Char('%');
}

// The session's points in minute order, one per mark (the last given wins),
// without those outside the session or without a finite change.
std::vector<ChartPoint> session_points(const std::vector<ChartPoint>& given) {
  std::vector<ChartPoint> points;
  for (const ChartPoint& point : given) {
    if (point.session_minute < 0 || point.session_minute > kChartSessionMinutes) continue;
    if (!std::isfinite(point.change_percent)) continue;
    points.push_back(point);
  }
  std::stable_sort(points.begin(), points.end(), [](const ChartPoint& a, const ChartPoint& b) {
    return a.session_minute < b.session_minute;
  });
  std::vector<ChartPoint> unique;
  for (const ChartPoint& point : points) {
    if (!unique.empty() && unique.back().session_minute == point.session_minute) {
      unique.back() = point;
    } else {
      unique.push_back(point);
    }
  }
  return unique;
}

// Where the plot lies and how minutes and changes map into it. The zero
// line falls on a whole pixel row in the middle.
struct Plot {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive pixel bounds
  double half = 0.5;

  int zero_row() const { return (top + bottom) / 2; }
  double x(double minute) const { return left + minute * (right - left) / kChartSessionMinutes; }
  double y(double change) const { return zero_row() + 0.5 - change / half * (zero_row() - top); }
};

// The curve as runs of one colour, each segment that crosses zero split at
// the crossing.
void draw_curve(QPainter& painter, const Plot& plot, const std::vector<ChartPoint>& points) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setClipRect(plot.left, plot.top, plot.right - plot.left + 1, plot.bottom - plot.top + 1);
  auto pen = [](const QColor& colour) {
    return QPen(colour, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  };
  if (points.size() == 1) {
    const ChartPoint& only = points.front();
    painter.setPen(Qt::NoPen);
    painter.setBrush(rising(only.change_percent) ? kRising : kFalling);
    painter.drawEllipse(QPointF(plot.x(only.session_minute) + 0.5, plot.y(only.change_percent)),
                        2.0, 2.0);
    return;
  }
  QPolygonF run;
  bool run_rising = rising(points.front().change_percent);
  auto flush = [&] {
    if (run.size() >= 2) {
      painter.setPen(pen(run_rising ? kRising : kFalling));
      painter.drawPolyline(run);
    }
    run.clear();
  };
  auto at = [&](double minute, double change) {
    return QPointF(plot.x(minute) + 0.5, plot.y(change));
  };
  run << at(points.front().session_minute, points.front().change_percent);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const ChartPoint& a = points[i - 1];
    const ChartPoint& b = points[i];
    if (rising(b.change_percent) != run_rising) {
      // The zero crossing between a and b ends this run and starts the next.
      double t =
          a.change_percent == b.change_percent
              ? 0.0
              : std::clamp(a.change_percent / (a.change_percent - b.change_percent), 0.0, 1.0);
      QPointF crossing = at(a.session_minute + t * (b.session_minute - a.session_minute), 0.0);
      run << crossing;
      flush();
      run_rising = rising(b.change_percent);
      run << crossing;
    }
    run << at(b.session_minute, b.change_percent);
  }
  flush();
}

QImage chart_image(const TrendChart& chart, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(kBackground);
  QPainter painter(&image);
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(12);
  painter.setFont(font);
  QFontMetrics metrics(font);

  std::vector<ChartPoint> points = session_points(chart.points);
  Plot plot;
  plot.half = half_span(points);
  QString top_label = percent_text(plot.half), bottom_label = percent_text(-plot.half);
  int line = metrics.height();
  plot.left =
      std::max(metrics.horizontalAdvance(top_label), metrics.horizontalAdvance(bottom_label)) + 6;
  plot.right = width - 4;
  plot.top = line + 6;
  plot.bottom = height - 1 - line - 4;
  if ((plot.bottom - plot.top) % 2 != 0) --plot.bottom;
  if (plot.right - plot.left < 8 || plot.bottom - plot.top < 8) return image;  // no room

  // Grid: the session's hours across, the axis' ends and quarters up and down.
  painter.setPen(QPen(kGrid, 1));
  for (const TimeLabel& label : kTimeLabels) {
    int x = static_cast<int>(std::lround(plot.x(label.minute)));
    painter.drawLine(x, plot.top, x, plot.bottom);
  }
  for (double share : {-1.0, -0.5, 0.5, 1.0}) {
    int y = static_cast<int>(std::floor(plot.y(share * plot.half)));
    painter.drawLine(plot.left, y, plot.right, y);
  }
  painter.setPen(QPen(kZeroLine, 1));
  painter.drawLine(plot.left, plot.zero_row(), plot.right, plot.zero_row());

  // Labels: percent left of the plot, times below it.
  painter.setPen(kLabel);
  const std::pair<double, QString> percent_labels[] = {
      {plot.half, top_label}, {0.0, percent_text(0)}, {-plot.half, bottom_label}};
  for (const auto& [value, text] : percent_labels) {
    QRectF box(0, plot.y(value) - line / 2.0, plot.left - 4, line);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
  }
  for (const TimeLabel& label : kTimeLabels) {
    // The first label starts at its line, the last ends there, the others
    // are centred on theirs.
    QString text = QString::fromLatin1(label.text);
    double w = metrics.horizontalAdvance(text);
    double line_x = plot.x(label.minute);
    double x = label.minute == 0                      ? line_x
               : label.minute == kChartSessionMinutes ? line_x + 1 - w
                                                      : line_x - w / 2;
    painter.drawText(QRectF(x, plot.bottom + 2, w + 1, line), Qt::AlignLeft | Qt::AlignTop, text);
  }

  // Header: the date and the labelled newest change on the left, the caption
  // right.
  painter.setPen(kText);
  QString header =
      QString::fromLatin1(chart.date.data(), static_cast<qsizetype>(chart.date.size()));
  if (!points.empty()) {
    if (!header.isEmpty()) header += QStringLiteral("  ");
    if (!chart.value_label_gbk.empty()) {
      header += internal::from_gbk(chart.value_label_gbk) + QStringLiteral(" ");
    }
    header += percent_text(points.back().change_percent);
  }
  QRectF header_box(plot.left, 2, plot.right - plot.left, line);
  painter.drawText(header_box, Qt::AlignLeft | Qt::AlignVCenter, header);
  if (!chart.caption_gbk.empty()) {
    painter.drawText(header_box, Qt::AlignRight | Qt::AlignVCenter,
                     internal::from_gbk(chart.caption_gbk));
  }

  if (points.empty()) {
    painter.drawText(
        QRectF(plot.left, plot.top, plot.right - plot.left, plot.zero_row() - plot.top),
        Qt::AlignCenter, QString::fromUtf8("暂无走势"));
    return image;
  }
  draw_curve(painter, plot, points);
  return image;
}

}  // namespace

RgbaImage draw_trend_chart(const TrendChart& chart, int width, int height) {
  width = std::clamp(width, 0, kMaxSide);
  height = std::clamp(height, 0, kMaxSide);
  RgbaImage result{.width = width, .height = height, .pixels = {}};
  if (width == 0 || height == 0) return result;
  QImage rgba = chart_image(chart, width, height).convertToFormat(QImage::Format_RGBA8888);
  std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  result.pixels.resize(row_bytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(result.pixels.data() + row_bytes * static_cast<std::size_t>(y),
                rgba.constScanLine(y), row_bytes);
  }
  return result;
}

}  // namespace platform
