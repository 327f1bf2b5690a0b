#include "funddata/computed_estimates.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/local_servers.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

// A fund 25 % in one quoted stock and 80 % in stocks, whose quote reply
// carries no update time (f124): the estimate is stamped by the clock.
Reply fund_services(const ServedRequest& request) {
  if (request.target.starts_with("/FundArchivesDatas.aspx")) {
    return Reply{.body =
                     "var apidata={ content:\"<table><tr><th>股票代码</th><th>占净值比例</th></tr>"
                     "<tr><td><a href='//q/unify/r/1.600519'>600519</a></td><td>25.00%</td></tr>"
                     "</table>\",arryear:[2026],curyear:2026};"};
  }
  if (request.target.starts_with("/FundMNewApi/FundMNAssetAllocationNew")) {
    return Reply{.body = "{\"Datas\":[{\"FSRQ\":\"2026-09-30\",\"GP\":\"80\"}],\"Success\":true}"};
  }
  if (request.target.starts_with("/api/qt/ulist.np/get")) {
    return Reply{.body = "{\"data\":{\"diff\":[{\"f3\":1.5,\"f12\":\"600519\",\"f13\":1}]}}"};
  }
  return Reply{.status = 404};
}

TEST(ComputedEstimates, AQuoteWithoutATimeIsStampedByTheMarketClock) {
  LocalServer server(fund_services);
  std::int64_t now = 1796970600;  // 2026-12-11 14:30 in China
  FundSession session{.endpoints = {.holdings = server.url(""),
                                    .stock_quote = server.url(""),
                                    .fund_app = server.url("")},
                      .clock = MarketClock([&] { return now; })};
  auto estimate_of = [&](const char* nav_date) {
    return compute_estimates({{.code = "990001", .nav = "1.0000", .nav_date = nav_date}}, session)
        .at("990001");
  };
  ComputedOutcome afternoon = estimate_of("2026-12-10");
  ASSERT_FALSE(afternoon.failed());
  ASSERT_TRUE(*afternoon);
  EXPECT_EQ((*afternoon)->gztime, "2026-12-11 14:30");
  EXPECT_EQ((*afternoon)->gszzl, "1.20");  // 1.5 x 80 %
  EXPECT_EQ((*afternoon)->gsz, "1.0120");

  // Late in the evening of the net value's own day: no estimate on top of it.
  now = 1796918340;  // 2026-12-10 23:59 in China
  ComputedOutcome evening = estimate_of("2026-12-10");
  EXPECT_FALSE(evening.failed());
  EXPECT_FALSE(*evening);
}

}  // namespace
