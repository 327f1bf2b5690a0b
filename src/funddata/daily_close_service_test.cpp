#include "funddata/daily_close_service.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string reply_with(const std::string& klines) {
  return "{\"rc\":0,\"rt\":17,\"svr\":181735134,\"lt\":1,\"full\":0,\"dlmkts\":\"\","
         "\"data\":{\"code\":\"000300\",\"market\":1,\"name\":\"x\",\"decimal\":2,\"dktotal\":"
         "5000,\"preKPrice\":3866.54,\"klines\":[" +
         klines + "]}}";
}

TEST(DailyCloses, UrlAsksSixtyOneAdjustedDailyCloses) {
  EXPECT_EQ(daily_closes_url("https://his.example", "1.000300"),
            "https://his.example/api/qt/stock/kline/get?secid=1.000300&fields1=f1,f2,f3"
            "&fields2=f51,f53&klt=101&fqt=1&end=20500101&lmt=61");
}

TEST(DailyCloses, ReadsDatesAndClosesOldestFirst) {
  struct Case {
    const char* what;
    std::string body;
    DailyCloses expected;
  } cases[] = {
      {"the recorded shape",
       reply_with("\"2026-12-09,3901.25\",\"2026-12-10,3912.80\",\"2026-12-11,3944.10\""),
       {{"2026-12-09", 3901.25}, {"2026-12-10", 3912.8}, {"2026-12-11", 3944.1}}},
      {"newest first, a date twice (the later line counts), a missing day",
       reply_with("\"2026-12-11,12.34\",\"2026-12-08,12.00\",\"2026-12-11,12.35\""),
       {{"2026-12-08", 12.0}, {"2026-12-11", 12.35}}},
      {"fields after the close",
       reply_with("\"2026-12-10,9.8,9.9,9.4,1000\""),
       {{"2026-12-10", 9.8}}},
      {"lines left out",
       reply_with("\"2026-12-10\",\"2026-12-10,\",\"2026-12-10,-\",\"2026-12-10,0\","
                  "\"2026-12-10,-1.5\",\"2026-13-10,9\",\"12/10/2026,9\",\"2026-12-10,9x\","
                  "\"2026-12-10,1e999\",17,null,\"2026-12-09,9.00\""),
       {{"2026-12-09", 9.0}}},
      {"an unknown secid",
       "{\"rc\":0,\"rt\":17,\"svr\":1,\"lt\":1,\"full\":0,\"dlmkts\":\"\",\"data\":null}",
       {}},
      {"an error code", "{\"rc\":102,\"data\":{\"klines\":[\"2026-12-10,9\"]}}", {}},
      {"no lines", reply_with(""), {}},
  };
  for (const Case& c : cases) {
    Fetched<DailyCloses> closes = read_daily_closes(Utf8Text(c.body));
    ASSERT_TRUE(closes) << c.what;
    EXPECT_EQ(*closes, c.expected) << c.what;
  }
  for (const char* refused : {"", "<html>", "{\"rc\":0,"}) {
    EXPECT_FALSE(read_daily_closes(Utf8Text(refused))) << refused;
  }
}

}  // namespace
