#include "funddata/valuation_service.h"

#include <charconv>

#include "funddata/fetch.h"
#include "funddata/json_fields.h"
#include "funddata/query_text.h"
#include "text/number.h"

namespace {

// The text of a field: strings as they are, except "--"; numbers with
// `decimals` places, or in their shortest exact form when `decimals` is
// negative; anything else, and a missing field, empty.
Text field_text(const JsonValue& fund, const char* key, int decimals = -1) {
  const JsonValue* value = fund.member(key);
  if (std::optional<double> number = json_number(value)) {
    if (decimals >= 0) return fixed_number_text(*number, decimals);
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *number);
    return error == std::errc() ? Text(buffer, end) : Text();
  }
  Text text = json_text(value);
  return text == "--" ? Text() : text;
}

}  // namespace

Text valuation_url(const Text& base, const std::vector<Text>& codes) {
  std::vector<Text> escaped;
  for (const Text& code : codes) escaped.push_back(query_escaped(code));
  return base + "/mm/newCore/FundValuationLast?FCODES=" + comma_separated(escaped) +
         "&FIELDS=FCODE,SHORTNAME,GSZZL,GZTIME,GSZ,NAV,PDATE,NAVCHGRT";
}

Fetched<std::map<Text, FundValuation>> read_valuation_reply(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_successful_json(reply_text, "success");
  if (!reply) return Fetched<std::map<Text, FundValuation>>::failure();
  std::map<Text, FundValuation> funds;
  const JsonValue* data = reply->member("data");
  if (data == nullptr) return funds;
  for (const JsonValue& fund : data->items()) {
    Text code = field_text(fund, "FCODE");
    if (code.empty()) continue;
    // The first record of a code counts.
    funds.emplace(code, FundValuation{.name = field_text(fund, "SHORTNAME"),
                                      .gsz = field_text(fund, "GSZ", 4),
                                      .gszzl = field_text(fund, "GSZZL", 2),
                                      .nav = field_text(fund, "NAV", 4),
                                      .gztime = field_text(fund, "GZTIME"),
                                      .pdate = field_text(fund, "PDATE"),
                                      .nav_change = field_text(fund, "NAVCHGRT", 2)});
  }
  return funds;
}

std::map<Text, Fetched<FundValuation>> fetch_valuations(const std::vector<Text>& codes,
                                                        const Endpoints& endpoints) {
  return fetch_keyed_from_hosts(
      {endpoints.valuation, endpoints.valuation_backup}, codes, kValuationCodesPerRequest,
      [](const Text& host, const std::vector<Text>& piece) {
        return FetchRequest{valuation_url(host, piece)};
      },
      read_valuation_reply);
}
