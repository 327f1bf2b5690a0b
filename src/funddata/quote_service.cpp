#include "funddata/quote_service.h"

#include "funddata/fetch.h"
#include "funddata/json_fields.h"
#include "funddata/query_text.h"
#include "text/markers.h"

namespace {

// Later than any quote's time (the year 33658): a larger f124 is no time,
// and converting it to an integer could overflow.
constexpr double kLatestQuoteTime = 1e12;

const Text& item_or_empty(const std::vector<Text>& items, std::size_t index) {
  static const Text kEmpty;
  return index < items.size() ? items[index] : kEmpty;
}

}  // namespace

Text stock_quote_url(const Text& base, const Text& secid_list, QuoteRequestKind kind) {
  // Keys in this order; every value is fixed except the security list.
  bool jsonp = kind == QuoteRequestKind::kHoldingsList;
  return base + "/api/qt/ulist.np/get?fltt=2&invt=2&fields=" +
         (jsonp ? "f2,f3,f12,f14,f9&cb=jQuery18306676004993145754_1594342916372"
                : "f2,f3,f12,f13,f14,f124") +
         "&ut=c41e08d3b7fa59e2d06c8b1743ea9f5d&secids=" + secid_list +
         (jsonp ? "&_=1594342917499" : "");
}

Text target_secid(const Text& target_code) {
  return (target_code.starts_with('5') ? "1." : "0.") + target_code;
}

QuoteLists cut_quote_lists(const Text& quote_text, const std::function<void()>& process_events) {
  QuoteLists lists;
  AllTextsBetweenOptions plain{.process_events = process_events};
  AllTextsBetweenOptions percent{.suffix = "%", .process_events = process_events};
  all_texts_between(quote_text, "\"f2\":", ",", lists.f2, plain);
  all_texts_between(quote_text, "\"f3\":", ",", lists.f3, percent);
  all_texts_between(quote_text, "\"f9\":", ",", lists.f9, plain);
  all_texts_between(quote_text, "\"f12\":\"", "\",", lists.f12, plain);
  all_texts_between(quote_text, "\"f14\":\"", "\"}", lists.f14, plain);
  return lists;
}

Holding holding_at(const QuoteLists& lists, std::size_t index) {
  return {.code = item_or_empty(lists.f12, index),
          .name = item_or_empty(lists.f14, index),
          .price = item_or_empty(lists.f2, index),
          .pe = item_or_empty(lists.f9, index),
          .change = item_or_empty(lists.f3, index)};
}

FetchRequest holding_quotes_request(const Endpoints& endpoints, const Text& secid_list) {
  return {stock_quote_url(endpoints.stock_quote, secid_list, QuoteRequestKind::kHoldingsList)};
}

Fetched<QuoteTable> read_estimate_quotes(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_json(reply_text);
  if (!reply) return Fetched<QuoteTable>::failure();
  QuoteTable quotes;
  const JsonValue* data = reply->member("data");
  const JsonValue* diff = data == nullptr ? nullptr : data->member("diff");
  if (diff == nullptr) return quotes;
  for (const JsonValue& record : diff->items()) {
    Text code = json_text(record.member("f12"));
    Text market = json_whole_number_text(record.member("f13"));
    if (code.empty() || market.empty()) continue;
    std::optional<double> updated = json_number(record.member("f124"));
    quotes.emplace(market + "." + code,
                   StockQuote{.change_percent = json_number(record.member("f3")),
                              .updated_at = updated && *updated > 0 && *updated < kLatestQuoteTime
                                                ? std::optional(static_cast<long long>(*updated))
                                                : std::nullopt});
  }
  return quotes;
}

std::map<Text, Fetched<StockQuote>> fetch_estimate_quotes(const Endpoints& endpoints,
                                                          const std::vector<Text>& secids) {
  return fetch_keyed_from_hosts(
      {endpoints.stock_quote, endpoints.stock_quote_backup}, secids, kSecidsPerQuoteRequest,
      [](const Text& host, const std::vector<Text>& piece) {
        return FetchRequest{
            stock_quote_url(host, comma_separated(piece), QuoteRequestKind::kEstimates)};
      },
      read_estimate_quotes);
}
