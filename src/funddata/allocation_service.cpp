#include "funddata/allocation_service.h"

#include "funddata/json_fields.h"
#include "funddata/query_text.h"
#include "text/fund_code.h"

namespace {

// A request of `path` for `code` on the fund-app host.
FetchRequest fund_app_request(const Endpoints& endpoints, const char* path, const Text& code) {
  return {endpoints.fund_app + path + "?FCODE=" + query_escaped(code) +
          "&deviceid=Wap&plat=WAP&product=EFund&version=2.0.0"};
}

}  // namespace

FetchRequest asset_allocation_request(const Endpoints& endpoints, const Text& code) {
  return fund_app_request(endpoints, "/FundMNewApi/FundMNAssetAllocationNew", code);
}

FetchRequest fund_position_request(const Endpoints& endpoints, const Text& code) {
  return fund_app_request(endpoints, "/FundMNewApi/FundMNInverstPosition", code);
}

Fetched<AssetAllocation> read_asset_allocation(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_successful_json(reply_text, "Success");
  if (!reply) return Fetched<AssetAllocation>::failure();
  AssetAllocation newest;
  const JsonValue* periods = reply->member("Datas");
  if (periods == nullptr) return newest;
  bool found = false;
  for (const JsonValue& period : periods->items()) {
    Text date = json_text(period.member("FSRQ"));
    // Dates are "YYYY-MM-DD": the greatest text is the newest; the first of
    // equal dates counts.
    if (found && date <= newest.report_date) continue;
    found = true;
    newest = {.report_date = date,
              .stocks = json_number_or_numeric_text(period.member("GP")),
              .funds = json_number_or_numeric_text(period.member("JJ"))};
  }
  return newest;
}

Fetched<FundPosition> read_fund_position(const Utf8Text& reply_text) {
  std::optional<JsonValue> reply = parse_successful_json(reply_text, "Success");
  if (!reply) return Fetched<FundPosition>::failure();
  FundPosition position;
  const JsonValue* data = reply->member("Datas");
  if (data == nullptr) return position;
  Text code = json_text(data->member("ETFCODE"));
  if (is_fund_code(code)) {
    position.target_code = code;
    position.target_name = json_text(data->member("ETFSHORTNAME"));
  }
  return position;
}
