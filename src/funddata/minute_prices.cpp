#include "funddata/minute_prices.h"

#include <chrono>
#include <cmath>
#include <string_view>

#include "funddata/json_fetch.h"
#include "funddata/json_fields.h"
#include "text/number.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kChinaOffsetSeconds = 8 * 3600;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The two-digit number at `text[at]`, or -1.
int two_digits(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || !is_digit(text[at]) || !is_digit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

struct Row {
  std::string_view date;
  int mark = 0;
  double close = 0;
};

// One row "yyyy-mm-dd hh:mm,open,close,...", or nothing when it is malformed
// or outside the session's hours.
std::optional<Row> read_row(std::string_view text) {
  std::size_t first_comma = text.find(',');
  if (first_comma == std::string_view::npos) return std::nullopt;
  std::string_view stamp = text.substr(0, first_comma);
  std::optional<int> mark = session_minute_of(stamp);
  if (!mark) return std::nullopt;

  std::string_view rest = text.substr(first_comma + 1);
  std::size_t open_end = rest.find(',');
  if (open_end == std::string_view::npos) return std::nullopt;
  rest = rest.substr(open_end + 1);
  std::optional<double> close = whole_number(rest.substr(0, rest.find(',')));
  if (!close || *close <= 0) return std::nullopt;
  return Row{stamp.substr(0, 10), *mark, *close};
}

std::int64_t china_day(std::int64_t seconds) {
  std::int64_t local = seconds + kChinaOffsetSeconds;
  return local / kSecondsPerDay - (local % kSecondsPerDay < 0 ? 1 : 0);
}

}  // namespace

std::optional<int> session_minute(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  int clock = hour * 60 + minute;
  constexpr int kMorningOpen = 9 * 60 + 30, kMorningClose = 11 * 60 + 30;
  constexpr int kAfternoonOpen = 13 * 60, kAfternoonClose = 15 * 60;
  if (clock >= kMorningOpen && clock <= kMorningClose) return clock - kMorningOpen;
  if (clock >= kAfternoonOpen && clock <= kAfternoonClose) {
    return kMorningClose - kMorningOpen + clock - kAfternoonOpen;
  }
  return std::nullopt;
}

std::optional<int> session_minute_of(std::string_view stamp) {
  // "2026-05-08 09:30": a ten-character date, a blank, a five-character time.
  if (stamp.size() != 16 || stamp[4] != '-' || stamp[7] != '-' || stamp[10] != ' ' ||
      stamp[13] != ':') {
    return std::nullopt;
  }
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!is_digit(stamp[i])) return std::nullopt;
  }
  return session_minute(two_digits(stamp, 11), two_digits(stamp, 14));
}

Text minute_prices_url(const Text& base, const Text& secid) {
  return base + "/api/qt/stock/trends2/get?secid=" + query_escaped(secid) +
         "&fields1=f1,f2,f3,f4,f5,f6,f7,f8&fields2=f51,f52,f53,f54,f55,f56,f57,f58&iscr=0&ndays=1";
}

std::optional<MinutePrices> read_minute_prices(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_json(reply_text);
  if (!reply) return std::nullopt;
  MinutePrices none;
  if (json_number(reply->member("rc")) != 0.0) return none;
  const JsonValue* data = reply->member("data");
  if (data == nullptr) return none;
  std::optional<double> pre_close = json_number(data->member("preClose"));
  if (!pre_close || !std::isfinite(*pre_close) || *pre_close <= 0) return none;
  const JsonValue* trends = data->member("trends");
  if (trends == nullptr) return none;

  std::vector<Row> rows;
  for (const JsonValue& item : trends->items()) {
    if (item.kind() != JsonValue::Kind::kString) continue;
    if (std::optional<Row> row = read_row(item.as_text())) rows.push_back(*row);
  }
  if (rows.empty()) return none;

  MinutePrices prices{.pre_close = *pre_close, .date = Text(rows.back().date)};
  std::map<int, double> closes;  // by mark; a later row replaces an earlier one
  for (const Row& row : rows) {
    if (row.date == prices.date) closes[row.mark] = row.close;
  }
  for (const auto& [mark, close] : closes) {
    double change = (close / prices.pre_close - 1.0) * 100.0;
    if (!std::isfinite(change)) continue;  // a price beyond any real one
    prices.minutes.push_back({.session_minute = mark, .close = close, .change_percent = change});
  }
  if (prices.minutes.empty()) return none;
  return prices;
}

std::optional<MinutePrices> fetch_minute_prices(const Endpoints& endpoints, const Text& secid) {
  std::optional<Text> body = fetch_json_body(minute_prices_url(endpoints.quote_history, secid));
  if (!body) return std::nullopt;
  return read_minute_prices(Utf8Text(*body));
}

MinutePriceCache::MinutePriceCache(MinutePriceCacheOptions options)
    : options_(std::move(options)) {}

std::int64_t MinutePriceCache::now() const {
  if (options_.now_seconds) return options_.now_seconds();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::shared_ptr<const MinutePrices> MinutePriceCache::get(const Endpoints& endpoints,
                                                          const Text& secid) {
  std::int64_t asked_at = now();
  std::int64_t day = china_day(asked_at);
  if (day != day_) {
    kept_.clear();
    day_ = day;
  }
  auto kept = kept_.find(secid);
  if (kept != kept_.end() && asked_at - kept->second.fetched_at < options_.max_age_seconds) {
    return kept->second.prices;
  }
  std::optional<MinutePrices> fetched = fetch_minute_prices(endpoints, secid);
  // Handlers that ran during the request may have changed the entries.
  kept = kept_.find(secid);
  std::shared_ptr<const MinutePrices> previous =
      kept == kept_.end() ? nullptr : kept->second.prices;
  if (!fetched) return previous;
  auto prices = std::make_shared<const MinutePrices>(std::move(*fetched));
  if (day_ == day) kept_[secid] = Entry{prices, asked_at};
  return prices;
}
