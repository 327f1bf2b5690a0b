#include "funddata/net_value_history_service.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The shape the service answers with: every value a string, newest first.
const char kRecorded[] =
    "{\"Datas\":[{\"FSRQ\":\"2026-12-10\",\"DWJZ\":\"1.5000\",\"JZZZL\":\"0.30\","
    "\"LJJZ\":\"2.1000\",\"NAVTYPE\":\"1\",\"RATE\":\"--\",\"MUI\":\"--\",\"SYI\":\"--\"},"
    "{\"FSRQ\":\"2026-12-09\",\"DWJZ\":\"1.4955\",\"JZZZL\":\"--\",\"LJJZ\":\"2.0955\","
    "\"NAVTYPE\":\"1\",\"RATE\":\"--\",\"MUI\":\"--\",\"SYI\":\"--\"},"
    "{\"FSRQ\":\"2026-12-07\",\"DWJZ\":\"1.5120\",\"JZZZL\":\"\",\"LJJZ\":\"2.0120\","
    "\"NAVTYPE\":\"1\",\"RATE\":\"--\",\"MUI\":\"--\",\"SYI\":\"--\"},"
    "{\"FSRQ\":\"2026-12-04\",\"DWJZ\":\"--\",\"JZZZL\":\"-1.25\",\"LJJZ\":\"--\","
    "\"NAVTYPE\":\"1\",\"RATE\":\"--\",\"MUI\":\"--\",\"SYI\":\"--\"}],"
    "\"ErrCode\":0,\"Success\":true,\"ErrMsg\":null,\"Message\":null,\"ErrorCode\":\"0\","
    "\"ErrorMessage\":null,\"ErrorMsgLst\":null,\"TotalCount\":495,\"Expansion\":null}";

TEST(NetValueHistory, UrlAsksTheNewestSixtyDays) {
  EXPECT_EQ(net_value_history_url("https://fund.example", "990021"),
            "https://fund.example/FundMNewApi/FundMNHisNetList?FCODE=990021&pageIndex=1"
            "&pagesize=60&deviceid=Wap&plat=Wap&product=EFund&version=2.0.0");
  EXPECT_EQ(net_value_history_url("", "99&x=1"),
            "/FundMNewApi/FundMNHisNetList?FCODE=99%26x%3D1&pageIndex=1"
            "&pagesize=60&deviceid=Wap&plat=Wap&product=EFund&version=2.0.0");
}

// "--" and "" are no value; a missing day (12-08, a holiday) is simply
// absent; the days come oldest first.
TEST(NetValueHistory, ReadsTheRecordedShapeOldestFirst) {
  Fetched<PublishedHistory> history = read_net_value_history(Utf8Text(kRecorded));
  ASSERT_TRUE(history);
  const PublishedHistory expected = {
      {.date = "2026-12-04", .net_value = std::nullopt, .change = -1.25},
      {.date = "2026-12-07", .net_value = 1.512, .change = std::nullopt},
      {.date = "2026-12-09", .net_value = 1.4955, .change = std::nullopt},
      {.date = "2026-12-10", .net_value = 1.5, .change = 0.3},
  };
  EXPECT_EQ(*history, expected);
}

TEST(NetValueHistory, AnyOrderDatesOnceAndWhatIsRefused) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> dates;
  } cases[] = {
      {"oldest first in the reply",
       "{\"Datas\":[{\"FSRQ\":\"2026-12-01\",\"JZZZL\":\"1\"},{\"FSRQ\":\"2026-12-02\","
       "\"JZZZL\":\"2\"}],\"Success\":true}",
       {"2026-12-01", "2026-12-02"}},
      {"a date twice: the first counts; dates that are none are left out",
       "{\"Datas\":[{\"FSRQ\":\"2026-12-02\",\"JZZZL\":\"2\"},{\"FSRQ\":\"2026-12-02\","
       "\"JZZZL\":\"9\"},{\"FSRQ\":\"2026-02-30\"},{\"FSRQ\":\"--\"},{\"FSRQ\":20261201},"
       "{}],\"Success\":true}",
       {"2026-12-02"}},
      {"an unknown fund", "{\"Datas\":null,\"ErrCode\":0,\"Success\":true,\"TotalCount\":0}", {}},
      {"a new fund", "{\"Datas\":[],\"Success\":true,\"TotalCount\":0}", {}},
      {"numbers as numbers",
       "{\"Datas\":[{\"FSRQ\":\"2026-12-01\",\"DWJZ\":1.5,\"JZZZL\":-0.5}],\"Success\":true}",
       {"2026-12-01"}},
  };
  for (const Case& c : cases) {
    Fetched<PublishedHistory> history = read_net_value_history(Utf8Text(c.body));
    ASSERT_TRUE(history) << c.what;
    std::vector<std::string> dates;
    for (const PublishedDay& day : *history) dates.push_back(day.date);
    EXPECT_EQ(dates, c.dates) << c.what;
  }
  Fetched<PublishedHistory> twice = read_net_value_history(Utf8Text(cases[1].body));
  EXPECT_EQ(twice->front().change, 2.0);
  Fetched<PublishedHistory> numbers = read_net_value_history(Utf8Text(cases[4].body));
  EXPECT_EQ(numbers->front().change, -0.5);
  for (const char* refused : {"", "<html>", "{\"Datas\":[],\"Success\":false}", "{\"Datas\":[]}"}) {
    EXPECT_FALSE(read_net_value_history(Utf8Text(refused))) << refused;
  }
}

}  // namespace
