#include "funddata/per_fund_service.h"

#include "funddata/fetch.h"
#include "text/gbk_literal.h"
#include "text/markers.h"
#include "text/number.h"

Text estimate_url(const Text& base, const Text& code) {
  static const Text kPath = gbk("/js/");
  static const Text kQuery = gbk(".js?rt=0305457217284");
  return base + kPath + code + kQuery;
}

FundEstimate read_fund_estimate(const Text& reply) {
  static const Text kQuote = gbk("\"");
  auto field = [&](const char* left) { return text_between(reply, gbk(left), kQuote); };
  FundEstimate estimate;
  estimate.name = field("name\":\"");
  estimate.gsz = field("gsz\":\"");
  estimate.gszzl = field("gszzl\":\"");
  estimate.dwjz = field("dwjz\":\"");
  estimate.gztime = field("gztime\":\"");
  if (!estimate.gszzl.empty()) estimate.growth = text_to_number(estimate.gszzl);
  return estimate;
}

Fetched<FundEstimate> fetch_estimate(const Text& code, const Endpoints& endpoints) {
  Fetched<ReplyBody> reply = fetch({estimate_url(endpoints.fund_estimate, code)});
  if (reply.failed()) return Fetched<FundEstimate>::failure();
  return read_fund_estimate(reply->page_text());
}
