#include "funddata/estimate_quotes.h"

#include <chrono>
#include <cmath>

#include "funddata/json_fetch.h"
#include "platform/json_reply.h"

using platform::JsonValue;

namespace {

// An integral JSON number as text ("116"); empty for anything else.
Text integer_text(const JsonValue* value) {
  if (value == nullptr || value->kind() != JsonValue::Kind::kNumber) return {};
  double number = value->as_number();
  if (number < 0 || number > 1e9 || std::floor(number) != number) return {};
  return std::to_string(static_cast<long long>(number));
}

std::optional<double> number_of(const JsonValue* value) {
  if (value == nullptr || value->kind() != JsonValue::Kind::kNumber) return std::nullopt;
  return value->as_number();
}

long long seconds_now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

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

std::optional<QuoteTable> read_estimate_quotes(const Text& utf8_body, long long arrival_time) {
  std::optional<JsonValue> reply = platform::parse_json(utf8_body);
  if (!reply) return std::nullopt;
  QuoteTable quotes;
  const JsonValue* data = reply->member("data");
  const JsonValue* diff = data == nullptr ? nullptr : data->member("diff");
  if (diff == nullptr) return quotes;
  for (const JsonValue& record : diff->items()) {
    const JsonValue* code = record.member("f12");
    Text market = integer_text(record.member("f13"));
    if (code == nullptr || code->kind() != JsonValue::Kind::kString || code->as_text().empty() ||
        market.empty()) {
      continue;
    }
    std::optional<double> updated = number_of(record.member("f124"));
    quotes.emplace(
        market + "." + code->as_text(),
        StockQuote{.change_percent = number_of(record.member("f3")),
                   .updated_at =
                       updated && *updated > 0 ? static_cast<long long>(*updated) : arrival_time});
  }
  return quotes;
}

QuoteFetch fetch_estimate_quotes(const Endpoints& endpoints, const std::vector<Text>& secids) {
  auto request = [&](const Text& base,
                     const std::vector<Text>& chunk) -> std::optional<QuoteTable> {
    if (base.empty()) return std::nullopt;
    std::optional<Text> body = fetch_json_body(estimate_quotes_url(base, chunk));
    if (!body) return std::nullopt;
    return read_estimate_quotes(*body, seconds_now());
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
