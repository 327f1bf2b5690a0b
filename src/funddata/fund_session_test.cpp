#include "funddata/fund_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include "funddata/disk_cache.h"
#include "platform/testing/local_servers.h"
#include "text/gbk_literal.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

const char kPage[] =
    "var apidata={ content:\"<h4>截止至：2026-09-30</h4><table><thead><tr><th>股票代码</th>"
    "<th>占净值比例</th></tr></thead><tbody><tr><td><a href='//q/unify/r/1.600519'>600519</a>"
    "</td><td>9.92%</td></tr></tbody></table>\",arryear:[2026],curyear:2026};";

// The holdings service as the fund's code decides: 990001 answers, 990002
// fails with 500 until told otherwise, 990003 has no table.
class FundSessionTest : public testing::Test {
 protected:
  LocalServer server{[this](const ServedRequest& request) {
    if (request.header("Referer").empty()) return Reply{.status = 404, .body = "<h1>404</h1>"};
    if (request.target.find("code=990002") != std::string::npos && !second_fund_answers) {
      return Reply{.status = 500, .body = "<h1>500</h1>"};
    }
    if (request.target.find("code=990003") != std::string::npos) {
      return Reply{.body = "var apidata={ content:\"\",arryear:[],curyear:0};"};
    }
    return Reply{.body = kPage, .content_type = "text/html; charset=utf-8"};
  }};
  std::atomic<bool> second_fund_answers = false;
  FundSession session{.endpoints = {.holdings = server.url("")}};
};

TEST_F(FundSessionTest, FetchesEachFundOnceWithItsReferer) {
  for (int round = 0; round < 3; ++round) {
    Fetched<FundHoldings> holdings = holdings_of(session, "990001");
    ASSERT_FALSE(holdings.failed());
    ASSERT_EQ(holdings->stocks.size(), 1u);
    EXPECT_EQ(holdings->stocks[0].secid, "1.600519");
    EXPECT_TRUE(holdings_of(session, "990003")->stocks.empty());
  }
  std::vector<ServedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/FundArchivesDatas.aspx?type=jjcc&code=990001&topline=10");
  EXPECT_EQ(requests[0].header("Referer"), server.url("/ccmx_990001.html"));
  EXPECT_EQ(requests[1].header("Referer"), server.url("/ccmx_990003.html"));
}

TEST_F(FundSessionTest, AFailedPageIsAskedForAgain) {
  EXPECT_TRUE(holdings_of(session, "990002").failed());
  EXPECT_TRUE(holdings_of(session, "990002").failed());
  FundSession unreachable{.endpoints = {.holdings = "http://127.0.0.1:1"}};
  EXPECT_TRUE(holdings_of(unreachable, "990001").failed());
  second_fund_answers = true;
  EXPECT_EQ(holdings_of(session, "990002")->stocks.size(), 1u);
  EXPECT_EQ(holdings_of(session, "990002")->stocks.size(), 1u);
  EXPECT_EQ(server.requests().size(), 3u);
}

// Runs after the first read the page from the cache folder without asking,
// until it is a week old; a kept page that is damaged, or a cache file that
// is not one, is asked again and replaced.
TEST_F(FundSessionTest, LaterRunsReadThePageFromDiskUntilItIsAWeekOld) {
  constexpr std::int64_t kFirst = 1797000000;  // 2026-12-11, no report season
  constexpr std::int64_t kWeek = 7 * 86400;
  auto run_at = [&](std::int64_t now) {
    FundSession run{.endpoints = session.endpoints, .clock = MarketClock([now] { return now; })};
    Fetched<FundHoldings> holdings = holdings_of(run, "990001");
    EXPECT_FALSE(holdings.failed()) << now;
    EXPECT_EQ(holdings->stocks.size(), 1u) << now;
    return server.requests().size();
  };
  EXPECT_EQ(run_at(kFirst), 1u);
  EXPECT_EQ(run_at(kFirst + 3600), 1u);
  EXPECT_EQ(run_at(kFirst + kWeek - 1), 1u);
  EXPECT_EQ(run_at(kFirst + kWeek), 2u);
  EXPECT_EQ(run_at(kFirst + kWeek + 3600), 2u);

  const std::string file = std::string(std::getenv("XDG_CACHE_HOME")) + "/fundwatch/holdings.cache";
  const std::string url = holdings_url(session.endpoints, "990001");
  const std::string damaged[] = {
      disk_cache_text(
          "holdings",
          {{url, {.body = "var apidata={ content:\"<table>", .fetched_at = kFirst + kWeek}}}),
      "<html>a foreign file</html>",
  };
  std::size_t asked = 2;
  for (const std::string& content : damaged) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    EXPECT_EQ(run_at(kFirst + kWeek + 7200), ++asked);
    EXPECT_EQ(run_at(kFirst + kWeek + 7200), asked);
  }
}

}  // namespace
