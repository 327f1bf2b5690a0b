#include "funddata/daily_close_service.h"

#include <map>
#include <string_view>

#include "funddata/json_fields.h"
#include "funddata/market_clock.h"
#include "funddata/query_text.h"
#include "text/number.h"

Text daily_closes_url(const Text& base, const Text& secid) {
  return base + "/api/qt/stock/kline/get?secid=" + query_escaped(secid) +
         "&fields1=f1,f2,f3&fields2=f51,f53&klt=101&fqt=1&end=20500101&lmt=" +
         std::to_string(kDailyClosesAsked);
}

FetchRequest daily_closes_request(const Endpoints& endpoints, const Text& secid) {
  return {daily_closes_url(endpoints.quote_history, secid)};
}

Fetched<DailyCloses> read_daily_closes(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_json(reply_text);
  if (!reply) return Fetched<DailyCloses>::failure();
  DailyCloses closes;
  if (json_number(reply->member("rc")) != 0.0) return closes;
  const JsonValue* data = reply->member("data");
  const JsonValue* lines = data == nullptr ? nullptr : data->member("klines");
  if (lines == nullptr) return closes;
  std::map<Text, double> by_date;  // a later line of a date replaces an earlier one
  for (const JsonValue& item : lines->items()) {
    if (item.kind() != JsonValue::Kind::kString) continue;
    std::string_view line = item.as_text();
    std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) continue;
    std::string_view date = line.substr(0, comma);
    std::string_view rest = line.substr(comma + 1);
    std::optional<double> close = whole_number(rest.substr(0, rest.find(',')));
    if (!is_calendar_date(date) || !close || !(*close > 0)) continue;
    by_date[Text(date)] = *close;
  }
  for (const auto& [date, close] : by_date) closes.push_back({.date = date, .close = close});
  return closes;
}
