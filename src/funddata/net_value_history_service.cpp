#include "funddata/net_value_history_service.h"

#include <algorithm>
#include <set>

#include "funddata/json_fields.h"
#include "funddata/market_clock.h"
#include "funddata/query_text.h"

Text net_value_history_url(const Text& base, const Text& code) {
  return base + "/FundMNewApi/FundMNHisNetList?FCODE=" + query_escaped(code) +
         "&pageIndex=1&pagesize=" + std::to_string(kPublishedDaysAsked) +
         "&deviceid=Wap&plat=Wap&product=EFund&version=2.0.0";
}

FetchRequest net_value_history_request(const Endpoints& endpoints, const Text& code) {
  return {net_value_history_url(endpoints.fund_app, code)};
}

Fetched<PublishedHistory> read_net_value_history(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_successful_json(reply_text, "Success");
  if (!reply) return Fetched<PublishedHistory>::failure();
  PublishedHistory days;
  const JsonValue* data = reply->member("Datas");
  if (data == nullptr) return days;
  std::set<Text> seen;
  for (const JsonValue& item : data->items()) {
    Text date = json_text(item.member("FSRQ"));
    if (!is_calendar_date(date) || !seen.insert(date).second) continue;
    days.push_back({.date = date,
                    .net_value = json_number_or_numeric_text(item.member("DWJZ")),
                    .change = json_number_or_numeric_text(item.member("JZZZL"))});
  }
  std::sort(days.begin(), days.end(),
            [](const PublishedDay& a, const PublishedDay& b) { return a.date < b.date; });
  return days;
}
