#include "funddata/fund_app.h"

#include <cmath>

#include "funddata/json_fetch.h"
#include "platform/json_reply.h"
#include "text/number.h"

using platform::JsonValue;

namespace {

const char kQuery[] = "&deviceid=Wap&plat=WAP&product=EFund&version=2.0.0";

// A share written as a string ("93.76"), or, to be lenient, as a number.
// "--", "" and anything that is not wholly a finite number are none.
std::optional<double> share_of(const JsonValue* value) {
  if (value == nullptr) return std::nullopt;
  if (value->kind() == JsonValue::Kind::kNumber) {
    double number = value->as_number();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
  }
  if (value->kind() != JsonValue::Kind::kString) return std::nullopt;
  return whole_number(value->as_text());
}

Text string_of(const JsonValue* value) {
  return value != nullptr && value->kind() == JsonValue::Kind::kString ? value->as_text() : Text();
}

// The reply as JSON when its "Success" is true.
std::optional<JsonValue> successful_reply(const Text& utf8_body) {
  std::optional<JsonValue> reply = platform::parse_json(utf8_body);
  if (!reply) return std::nullopt;
  const JsonValue* success = reply->member("Success");
  if (success == nullptr || !success->is_true()) return std::nullopt;
  return reply;
}

bool is_fund_code(const Text& code) {
  if (code.size() != 6) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

Text asset_allocation_url(const Text& base, const Text& code) {
  return base + "/FundMNewApi/FundMNAssetAllocationNew?FCODE=" + query_escaped(code) + kQuery;
}

Text fund_position_url(const Text& base, const Text& code) {
  return base + "/FundMNewApi/FundMNInverstPosition?FCODE=" + query_escaped(code) + kQuery;
}

std::optional<AssetAllocation> read_asset_allocation(const Text& utf8_body) {
  std::optional<JsonValue> reply = successful_reply(utf8_body);
  if (!reply) return std::nullopt;
  AssetAllocation newest;
  const JsonValue* periods = reply->member("Datas");
  if (periods == nullptr) return newest;
  bool found = false;
  for (const JsonValue& period : periods->items()) {
    Text date = string_of(period.member("FSRQ"));
    // Dates are "YYYY-MM-DD": the greatest text is the newest; the first of
    // equal dates counts.
    if (found && date <= newest.report_date) continue;
    found = true;
    newest = {.report_date = date,
              .stocks = share_of(period.member("GP")),
              .funds = share_of(period.member("JJ"))};
  }
  return newest;
}

std::optional<FundPosition> read_fund_position(const Text& utf8_body) {
  std::optional<JsonValue> reply = successful_reply(utf8_body);
  if (!reply) return std::nullopt;
  FundPosition position;
  const JsonValue* data = reply->member("Datas");
  if (data == nullptr) return position;
  Text code = string_of(data->member("ETFCODE"));
  if (is_fund_code(code)) {
    position.target_code = code;
    position.target_name = string_of(data->member("ETFSHORTNAME"));
  }
  return position;
}

Text target_secid(const Text& target_code) {
  return (target_code.starts_with('5') ? "1." : "0.") + target_code;
}

std::optional<AssetAllocation> fetch_asset_allocation(const Endpoints& endpoints,
                                                      const Text& code) {
  std::optional<Text> body = fetch_json_body(asset_allocation_url(endpoints.fund_app, code));
  if (!body) return std::nullopt;
  return read_asset_allocation(*body);
}

std::optional<FundPosition> fetch_fund_position(const Endpoints& endpoints, const Text& code) {
  std::optional<Text> body = fetch_json_body(fund_position_url(endpoints.fund_app, code));
  if (!body) return std::nullopt;
  return read_fund_position(*body);
}
