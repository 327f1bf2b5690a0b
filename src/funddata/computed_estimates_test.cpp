#include "funddata/computed_estimates.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/local_servers.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

// A fund 25 % in one quoted stock and 80 % in stocks; its quote carries the
// update time `quote_time` (none: no f124), and its allocation request
// fails while `allocation_fails` is set.
struct FundServices {
  std::optional<long long> quote_time;
  bool allocation_fails = false;

  Reply operator()(const ServedRequest& request) const {
    if (request.target.starts_with("/FundArchivesDatas.aspx")) {
      return Reply{
          .body =
              "var apidata={ content:\"<table><tr><th>股票代码</th><th>占净值比例</th></tr>"
              "<tr><td><a href='//q/unify/r/1.600519'>600519</a></td><td>25.00%</td></tr>"
              "</table>\",arryear:[2026],curyear:2026};"};
    }
    if (request.target.starts_with("/FundMNewApi/FundMNAssetAllocationNew")) {
      if (allocation_fails) return Reply{.status = 500};
      return Reply{.body =
                       "{\"Datas\":[{\"FSRQ\":\"2026-09-30\",\"GP\":\"80\"}],\"Success\":true}"};
    }
    if (request.target.starts_with("/api/qt/ulist.np/get")) {
      std::string time = quote_time ? ",\"f124\":" + std::to_string(*quote_time) : "";
      return Reply{.body = "{\"data\":{\"diff\":[{\"f3\":1.5,\"f12\":\"600519\",\"f13\":1" + time +
                           "}]}}"};
    }
    return Reply{.status = 404};
  }
};

TEST(ComputedEstimates, ScaledEstimatesNeedATimedQuoteAndTheAllocation) {
  constexpr long long kAfternoon = 1796970600;  // 2026-12-11 14:30 in China
  FundServices services{.quote_time = kAfternoon};
  LocalServer server([&](const ServedRequest& request) { return services(request); });
  FundSession session{.endpoints = {.holdings = server.url(""),
                                    .stock_quote = server.url(""),
                                    .fund_app = server.url("")},
                      .clock = MarketClock([] { return kAfternoon; })};
  auto estimate = [&] {
    return compute_estimates({{.code = "990001", .nav = "1.0000", .nav_date = "2026-12-10"}},
                             session)
        .at("990001");
  };

  // The allocation fails: a failed estimate, never an unscaled one.
  services.allocation_fails = true;
  EXPECT_TRUE(estimate().failed());
  services.allocation_fails = false;
  ComputedOutcome afternoon = estimate();
  ASSERT_FALSE(afternoon.failed());
  ASSERT_TRUE(*afternoon);
  EXPECT_EQ((*afternoon)->gztime, "2026-12-11 14:30");
  EXPECT_EQ((*afternoon)->gszzl, "1.20");  // 1.5 x 80 %
  EXPECT_EQ((*afternoon)->gsz, "1.0120");
  EXPECT_EQ((*afternoon)->value_date, "2026-12-11");

  // A quote without a time says nothing of its day: no estimate, no failure.
  services.quote_time.reset();
  ComputedOutcome untimed = estimate();
  EXPECT_FALSE(untimed.failed());
  EXPECT_FALSE(*untimed);
}

}  // namespace
