#include "funddata/estimate_quotes.h"

#include <cmath>

#include "funddata/json_fetch.h"
#include "funddata/json_fields.h"

namespace {}  // namespace

Text estimate_quotes_url(const Text& base, const std::vector<Text>& secids) {
  Text list;
  for (const Text& secid : secids) {
    if (!list.empty()) list += ',';
    list += secid;
  }
  return base +
         "/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f3,f12,f13,f14,f124"
         "&ut=c41e08d3b7fa59e2d06c8b1743ea9f5d&secids=" +
         list;
}

std::optional<QuoteTable> read_estimate_quotes(const Utf8Text& reply_text, long long arrival_time) {
  std::optional<JsonValue> reply = parse_json(reply_text);
  if (!reply) return std::nullopt;
  QuoteTable quotes;
  const JsonValue* data = reply->member("data");
  const JsonValue* diff = data == nullptr ? nullptr : data->member("diff");
  if (diff == nullptr) return quotes;
  for (const JsonValue& record : diff->items()) {
    Text code = json_text(record.member("f12"));
    Text market = json_whole_number_text(record.member("f13"));
    if (code.empty() || market.empty()) continue;
    std::optional<double> updated = json_number(record.member("f124"));
    quotes.emplace(
        market + "." + code,
        StockQuote{.change_percent = json_number(record.member("f3")),
                   .updated_at =
                       updated && *updated > 0 ? static_cast<long long>(*updated) : arrival_time});
  }
  return quotes;
}

QuoteFetch fetch_estimate_quotes(const Endpoints& endpoints, const MarketClock& clock,
                                 const std::vector<Text>& secids) {
  auto request = [&](const Text& base,
                     const std::vector<Text>& chunk) -> std::optional<QuoteTable> {
    if (base.empty()) return std::nullopt;
    std::optional<Text> body = fetch_json_body(estimate_quotes_url(base, chunk));
    if (!body) return std::nullopt;
    return read_estimate_quotes(Utf8Text(*body), clock.now());
  };
  QuoteFetch fetched;
  for (const std::vector<Text>& chunk : distinct_chunks(secids, kSecidsPerQuoteRequest)) {
    std::optional<QuoteTable> read = request(endpoints.stock_quote, chunk);
    if (!read) read = request(endpoints.stock_quote_backup, chunk);
    if (!read) {
      fetched.failed.insert(chunk.begin(), chunk.end());
      continue;
    }
    // Only the securities asked for.
    for (const Text& secid : chunk) {
      auto found = read->find(secid);
      if (found != read->end()) fetched.quotes.emplace(secid, found->second);
    }
  }
  return fetched;
}
