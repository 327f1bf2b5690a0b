#include "funddata/minute_price_service.h"

#include <cmath>
#include <map>
#include <string_view>

#include "funddata/json_fields.h"
#include "funddata/query_text.h"
#include "text/number.h"

namespace {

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

}  // namespace

Text minute_prices_url(const Text& base, const Text& secid) {
  return base + "/api/qt/stock/trends2/get?secid=" + query_escaped(secid) +
         "&fields1=f1,f2,f3,f4,f5,f6,f7,f8&fields2=f51,f52,f53,f54,f55,f56,f57,f58&iscr=0&ndays=1";
}

FetchRequest minute_prices_request(const Endpoints& endpoints, const Text& secid) {
  return {minute_prices_url(endpoints.quote_history, secid)};
}

Fetched<MinutePrices> read_minute_prices(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_json(reply_text);
  if (!reply) return Fetched<MinutePrices>::failure();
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

Fetched<MinutePrices> fetch_minute_prices(const Endpoints& endpoints, const Text& secid) {
  return read_json_reply(fetch(minute_prices_request(endpoints, secid)), read_minute_prices);
}
