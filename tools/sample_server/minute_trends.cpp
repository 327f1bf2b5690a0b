#include "sample_server/minute_trends.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "sample_server/stock_quotes.h"

namespace sample {
namespace {

std::string number(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// "09:30" for mark 0, "11:30" for 120, "13:01" for 121, "15:00" for 240.
std::string clock_of(int mark) {
  int minutes = mark <= 120 ? 9 * 60 + 30 + mark : 13 * 60 + (mark - 120);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes / 60, minutes % 60);
  return buffer;
}

unsigned seed_of(std::string_view secid) {
  unsigned seed = 0;
  for (char c : secid) seed = seed * 31 + static_cast<unsigned char>(c);
  return seed;
}

// The rows of a stock whose change runs from about 0 to `change` percent
// (reached at `last_mark`, with a close of `last_price`), wandering on the
// way by a sine wave that is zero at both ends.
std::string rows(const SampleStock& stock, double pre_close, int last_mark,
                 const std::string& date) {
  unsigned seed = seed_of(stock.secid);
  double change = std::stod(stock.change);
  double wave = (seed % 2 == 0 ? 0.35 : -0.35) * (1 + seed % 3);
  int half_waves = 2 + static_cast<int>(seed % 3);
  std::string out;
  double open = pre_close, volume_total = 0, amount_total = 0;
  for (int mark = 0; mark <= last_mark; ++mark) {
    double t = static_cast<double>(mark) / last_mark;
    double percent = change * t + wave * std::sin(half_waves * std::numbers::pi * t);
    std::string close_text = mark == last_mark ? std::string(stock.price)
                                               : number("%.2f", pre_close * (1 + percent / 100));
    double close = std::stod(close_text);
    long volume = 1000 + static_cast<long>((mark * 37 + seed) % 5000);
    double amount = volume * close * 100;
    volume_total += volume;
    amount_total += amount;
    if (!out.empty()) out += ',';
    // Appended piece by piece: GCC 12 warns, wrongly, of overlapping copies
    // in a long concatenation written with "+" at -O3.
    for (const std::string& piece :
         {std::string("\"").append(date).append(" ").append(clock_of(mark)), number("%.2f", open),
          close_text, number("%.2f", std::max(open, close)), number("%.2f", std::min(open, close)),
          std::to_string(volume), number("%.2f", amount),
          number("%.3f", amount_total / volume_total / 100)}) {
      out.append(piece).append(",");
    }
    out.back() = '"';
    open = close;
  }
  return out;
}

// The China date of `seconds`, "YYYY-MM-DD".
std::string china_date(long long seconds) {
  using namespace std::chrono;
  year_month_day date{floor<days>(sys_seconds{seconds * 1s} + 8h)};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

}  // namespace

std::string minute_trends_reply(std::string_view secid, const QuoteTimes& times) {
  const SampleStock* stock = find_stock(secid);
  if (stock == nullptr) return "{\"rc\":0,\"rt\":10,\"svr\":1,\"lt\":1,\"full\":0,\"data\":null}";
  std::string_view id = stock->secid;
  std::string market(id.substr(0, id.find('.')));
  bool suspended = std::string_view(stock->change) == "-";
  // The previous close the last price stands against at the quoted change;
  // a suspended stock keeps a made-up one.
  double pre_close =
      suspended ? 10.0 : std::stod(stock->price) / (1 + std::stod(stock->change) / 100);
  std::string pre_close_text = number("%.17g", pre_close);
  auto shifted = times.find(market_of(*stock));
  std::string date = shifted == times.end() ? kMinuteDate : china_date(shifted->second);
  std::string trends =
      suspended ? "" : rows(*stock, pre_close, id == "0.002015" ? kCutShortLastMark : 240, date);
  return "{\"rc\":0,\"rt\":10,\"svr\":1,\"lt\":1,\"full\":0,\"data\":{\"code\":\"" +
         std::string(stock->code) + "\",\"market\":" + market +
         ",\"type\":6,\"status\":0,"
         "\"name\":\"" +
         stock->name + "\",\"decimal\":2,\"preSettlement\":0.0,\"preClose\":" + pre_close_text +
         ",\"prePrice\":" + pre_close_text + ",\"trendsTotal\":256,\"trends\":[" + trends + "]}}";
}

}  // namespace sample
