#include "sample_server/stock_quotes.h"

#include <array>
#include <chrono>
#include <string>

namespace sample {
namespace {

// Every name below is invented for the samples ("示例" means "sample"), but
// the market index's: CSI 300 under its own secid, with made-up values.
const std::array<SampleStock, 14> kStocks = {{
    {"0.000011", "000011", "示例地产", "8.76", "0.00", "15.3"},
    {"0.300012", "300012", "示例科技", "45.60", "1.02", "60.7"},
    {"1.600013", "600013", "示例银行", "12.34", "-0.35", "20.1"},
    {"1.601014", "601014", "示例能源", "5.02", "2.31", "9.8"},
    {"0.002015", "002015", "示例医药", "30.05", "-1.20", "35.4"},
    {"116.00981", "00981", "示例港股", "21.40", "1.50", "12.6"},
    {"1.600099", "600099", "示例停牌", "-", "-", "-"},
    {"0.000077", "000077", "示例化工", "7.70", "-2.10", "18.2"},
    // The target funds of the sample feeder funds.
    {"1.513100", "513100", "示例纳指ETF", "1.688", "1.20", "-"},
    {"0.159941", "159941", "示例恒科ETF", "0.620", "-0.80", "-"},
    // New York stocks: the holdings of a fund of US stocks, and of the
    // target fund of 990026.
    {"105.SMPA", "SMPA", "示例美股甲", "180.20", "0.85", "30.1"},
    {"106.SMPB", "SMPB", "示例美股乙", "95.40", "-0.40", "25.3"},
    {"105.SMPC", "SMPC", "示例美股丙", "42.10", "1.60", "40.2"},
    // The market index, which the computed estimates quote beside the parts.
    {"1.000300", "000300", "沪深300", "3958.20", "0.80", "-"},
}};

// The value as the service writes it with fltt=2: a number, or "-" quoted.
std::string number_value(const char* value) { return std::string(value) == "-" ? "\"-\"" : value; }

bool asked(std::string_view fields, std::string_view field) {
  if (fields.empty()) return true;
  while (!fields.empty()) {
    std::size_t comma = fields.find(',');
    if (fields.substr(0, comma) == field) return true;
    fields = comma == std::string_view::npos ? std::string_view() : fields.substr(comma + 1);
  }
  return false;
}

std::string record(const SampleStock& s, std::string_view fields, const QuoteTimes& times) {
  std::string market(s.secid, std::string_view(s.secid).find('.'));
  const std::pair<const char*, std::string> values[] = {
      {"f2", number_value(s.price)},
      {"f3", number_value(s.change)},
      {"f9", number_value(s.pe)},
      {"f12", std::string("\"") + s.code + "\""},
      {"f13", market},
      {"f14", std::string("\"") + s.name + "\""},
      {"f124", std::to_string(quote_time(s, times))},
  };
  std::string out;
  for (const auto& [name, value] : values) {
    if (!asked(fields, name)) continue;
    out += (out.empty() ? "{\"" : ",\"") + std::string(name) + "\":" + value;
  }
  return out + "}";
}

}  // namespace

SampleMarket market_of(const SampleStock& stock) {
  std::string_view secid = stock.secid;
  if (secid.starts_with("116.")) return SampleMarket::kHongKong;
  if (secid.starts_with("105.") || secid.starts_with("106.")) return SampleMarket::kUnitedStates;
  return SampleMarket::kMainland;
}

long long quote_time(const SampleStock& stock, const QuoteTimes& times) {
  SampleMarket market = market_of(stock);
  auto found = times.find(market);
  if (found != times.end()) return found->second;
  return market == SampleMarket::kUnitedStates ? kNewYorkQuoteTime : kQuoteTime;
}

std::optional<long long> china_stamp_seconds(std::string_view stamp) {
  auto digits = [&](std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (stamp[i] < '0' || stamp[i] > '9') return -1;
      value = value * 10 + (stamp[i] - '0');
    }
    return value;
  };
  if (stamp.size() != 16 || stamp[4] != '-' || stamp[7] != '-' || stamp[10] != ' ' ||
      stamp[13] != ':') {
    return std::nullopt;
  }
  int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2), hour = digits(11, 2),
      minute = digits(14, 2);
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      !date.ok()) {
    return std::nullopt;
  }
  return (sys_days(date).time_since_epoch() + hours(hour - 8) + minutes(minute)) / 1s;
}

const SampleStock* find_stock(std::string_view secid) {
  for (const SampleStock& s : kStocks) {
    if (secid == s.secid) return &s;
  }
  return nullptr;
}

std::string quote_reply(std::string_view callback, std::string_view secids, std::string_view fields,
                        const QuoteTimes& times) {
  std::string diff;
  int total = 0;
  while (!secids.empty()) {
    std::size_t comma = secids.find(',');
    const SampleStock* s = find_stock(secids.substr(0, comma));
    if (s != nullptr) {
      if (total++ > 0) diff += ',';
      diff += record(*s, fields, times);
    }
    secids = comma == std::string_view::npos ? std::string_view() : secids.substr(comma + 1);
  }
  std::string json =
      "{\"rc\":0,\"rt\":11,\"svr\":1,\"lt\":1,\"full\":1,\"data\":{"
      "\"total\":" +
      std::to_string(total) + ",\"diff\":[" + diff + "]}}";
  return callback.empty() ? json : std::string(callback) + "(" + json + ");";
}

}  // namespace sample
