#include "funddata/allocation_service.h"

#include <gtest/gtest.h>

#include "funddata/fund_session.h"
#include "platform/testing/local_servers.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

// As recorded from the service.
const char kAllocation[] =
    "{\"Datas\":[{\"FSRQ\":\"2026-03-31\",\"GP\":\"93.76\",\"ZQ\":\"--\",\"HB\":\"6.91\","
    "\"JZC\":\"17.614\",\"QT\":\"0\",\"JJ\":\"--\"}],\"ErrCode\":0,\"Success\":true,"
    "\"TotalCount\":1,\"Expansion\":\"2026-03-31\"}";
const char kFeeder[] = R"({
  "Datas": {
    "fundStocks": [],
    "fundboods": [],
    "fundfofs": [],
    "ETFCODE": "159941",
    "ETFSHORTNAME": "纳指ETF广发"
  },
  "Expansion": "2026-06-30",
  "ErrCode": 0,
  "Success": true
})";

TEST(FundApp, AllocationTakesTheNewestReportsShares) {
  struct Case {
    const char* what;
    std::string body;
    std::optional<double> stocks, funds;
    const char* date;
  } cases[] = {
      {"recorded", kAllocation, 93.76, std::nullopt, "2026-03-31"},
      {"newest of several, in any order",
       "{\"Datas\":[{\"FSRQ\":\"2026-06-30\",\"GP\":\"60.5\",\"JJ\":\"30\"},"
       "{\"FSRQ\":\"2026-09-30\",\"GP\":\"12.00\",\"JJ\":\"85.10\"},"
       "{\"FSRQ\":\"2025-12-31\",\"GP\":\"99\"}],\"Success\":true}",
       12.0, 85.1, "2026-09-30"},
      {"not numbers", "{\"Datas\":[{\"FSRQ\":\"x\",\"GP\":\"9x\",\"JJ\":\"\"}],\"Success\":true}",
       std::nullopt, std::nullopt, "x"},
      {"a number as a number", "{\"Datas\":[{\"GP\":55.5}],\"Success\":true}", 55.5, std::nullopt,
       ""},
      {"no reports", "{\"Datas\":null,\"Success\":true}", std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    Fetched<AssetAllocation> got = read_asset_allocation(Utf8Text(c.body));
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(got->stocks, c.stocks) << c.what;
    EXPECT_EQ(got->funds, c.funds) << c.what;
    EXPECT_EQ(got->report_date, c.date) << c.what;
  }
  for (const char* refused : {"", "<html>", "{\"Datas\":[],\"Success\":false}", "{\"Datas\":[]}"}) {
    EXPECT_FALSE(read_asset_allocation(Utf8Text(refused))) << refused;
    EXPECT_FALSE(read_fund_position(Utf8Text(refused))) << refused;
  }
}

TEST(FundApp, PositionNamesAFeedersTargetOnly) {
  Fetched<FundPosition> feeder = read_fund_position(Utf8Text(kFeeder));
  ASSERT_TRUE(feeder);
  EXPECT_EQ(feeder->target_code, "159941");
  for (const char* none :
       {"{\"Datas\":{\"fundStocks\":[{\"GPDM\":\"600519\"}],\"ETFCODE\":\"\"},\"Success\":true}",
        "{\"Datas\":{\"fundStocks\":[]},\"Success\":true}",
        "{\"Datas\":{\"ETFCODE\":null},\"Success\":true}",
        "{\"Datas\":{\"ETFCODE\":\"51310&x=1\"},\"Success\":true}",
        "{\"Datas\":null,\"Success\":true}"}) {
    Fetched<FundPosition> position = read_fund_position(Utf8Text(none));
    ASSERT_TRUE(position) << none;
    EXPECT_EQ(position->target_code, "") << none;
  }
}

TEST(FundApp, UrlsAndOneRequestPerFundAndRun) {
  LocalServer server([](const ServedRequest& request) {
    if (request.target.find("AssetAllocation") != std::string::npos) {
      return Reply{.body = kAllocation};
    }
    return Reply{.body = kFeeder};
  });
  FundSession session{.endpoints = {.fund_app = server.url("")}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(allocation_of(session, "000001").failed());
    EXPECT_EQ(position_of(session, "000001")->target_code, "159941");
  }
  std::vector<ServedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target,
            "/FundMNewApi/FundMNAssetAllocationNew?FCODE=000001&deviceid=Wap&plat=WAP"
            "&product=EFund&version=2.0.0");
  EXPECT_EQ(requests[1].target,
            "/FundMNewApi/FundMNInverstPosition?FCODE=000001&deviceid=Wap&plat=WAP"
            "&product=EFund&version=2.0.0");
  FundSession unreachable{.endpoints = {.fund_app = "http://127.0.0.1:1"}};
  EXPECT_TRUE(allocation_of(unreachable, "000001").failed());
}

}  // namespace
