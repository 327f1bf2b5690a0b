#include "funddata/minute_price_service.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/local_servers.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

std::string reply_with(const std::string& trends, const std::string& pre_close = "10") {
  return "{\"rc\":0,\"data\":{\"code\":\"600000\",\"market\":1,\"name\":\"x\",\"decimal\":2,"
         "\"preClose\":" +
         pre_close + ",\"prePrice\":9.5,\"trendsTotal\":256,\"trends\":[" + trends + "]}}";
}

TEST(MinutePrices, ReadsSessionRowsAgainstThePreviousClose) {
  std::string body = reply_with(
      "\"2026-05-08 09:25,10,10.10,10,10,0,0.00,10\","  // before the open: not drawn
      "\"2026-05-08 09:30,10.00,10.20,10.2,10.2,1291,1.0,10.2\","
      "\"2026-05-08 09:31,10.2,11,11,10,1291,1.0,10.6\","  // a close without decimals
      "\"2026-05-08 09:32,10.2\","                         // no close
      "\"2026-05-08 09:33,10.2,abc,1,1,1,1,1\","           // close not a number
      "\"2026-05-08 09:34,10.2,0,1,1,1,1,1\","             // close not positive
      "\"2026-05-08 9:35,10.2,10.3,1,1,1,1,1\","           // time of the wrong shape
      "\"2026-5-08 09:36,10.2,10.3,1,1,1,1,1\","           // date of the wrong shape
      "\"garbage\",123,null,"
      "\"2026-05-08 11:30,10,9.90,1,1,1,1,1\","
      "\"2026-05-08 12:00,10,9.70,1,1,1,1,1\","  // lunch break: not drawn
      "\"2026-05-08 13:01,10,9.80,1,1,1,1,1\","
      "\"2026-05-08 15:00,10,10.05,1,1,1,1,1\","
      "\"2026-05-08 15:01,10,12.00,1,1,1,1,1\"");  // after the close: not drawn
  Fetched<MinutePrices> prices = read_minute_prices(Utf8Text(body));
  ASSERT_TRUE(prices);
  EXPECT_EQ(prices->pre_close, 10.0);
  EXPECT_EQ(prices->date, "2026-05-08");
  struct Expected {
    int mark;
    double close, change;
  };
  const Expected expected[] = {
      {0, 10.2, 2.0}, {1, 11.0, 10.0}, {120, 9.9, -1.0}, {121, 9.8, -2.0}, {240, 10.05, 0.5}};
  ASSERT_EQ(prices->minutes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(prices->minutes[i].session_minute, expected[i].mark) << i;
    EXPECT_DOUBLE_EQ(prices->minutes[i].close, expected[i].close) << i;
    // Against preClose (10), not prePrice (9.5).
    EXPECT_NEAR(prices->minutes[i].change_percent, expected[i].change, 1e-9) << i;
  }
}

TEST(MinutePrices, OneSessionOneRowPerMark) {
  // 13:00 is the same mark as 11:30: the later row counts. Rows of an
  // earlier date than the last usable row are another session's.
  Fetched<MinutePrices> prices =
      read_minute_prices(Utf8Text(reply_with("\"2026-05-07 14:59,0,9.00,1,1,1,1,1\","
                                             "\"2026-05-08 11:30,0,10.10,1,1,1,1,1\","
                                             "\"2026-05-08 13:00,0,10.20,1,1,1,1,1\","
                                             "\"2026-05-08 09:31,0,10.30,1,1,1,1,1\"")));
  ASSERT_TRUE(prices);
  EXPECT_EQ(prices->date, "2026-05-08");
  ASSERT_EQ(prices->minutes.size(), 2u);
  EXPECT_EQ(prices->minutes[0].session_minute, 1);
  EXPECT_EQ(prices->minutes[1].session_minute, 120);
  EXPECT_DOUBLE_EQ(prices->minutes[1].close, 10.2);
}

TEST(MinutePrices, RepliesWithoutDataAndBrokenReplies) {
  const std::string row = "\"2026-05-08 09:30,10,10.2,1,1,1,1,1\"";
  for (const std::string& empty : {
           "{\"rc\":102,\"data\":{\"preClose\":10,\"trends\":[" + row + "]}}",
           "{\"data\":{\"preClose\":10,\"trends\":[" + row + "]}}",
           std::string("{\"rc\":0,\"data\":null}"),
           reply_with(""),             // suspended all day
           reply_with(row, "0"),       // no previous close to measure against
           reply_with(row, "\"10\""),  // nor here
           reply_with(row, "null"),
           std::string("{\"rc\":0,\"data\":{\"preClose\":10}}"),
       }) {
    Fetched<MinutePrices> prices = read_minute_prices(Utf8Text(empty));
    ASSERT_TRUE(prices) << empty;
    EXPECT_TRUE(prices->minutes.empty()) << empty;
  }
  for (const char* broken : {"", "<html>502</html>", "{\"rc\":0,\"data\":{", "cb({});"}) {
    EXPECT_FALSE(read_minute_prices(Utf8Text(broken))) << broken;
  }
}

TEST(MinutePrices, FetchAsksForTheSecidsMinutesOfOneDay) {
  LocalServer server([](const ServedRequest&) {
    return Reply{.body = reply_with("\"2026-05-08 09:30,10,10.2,1,1,1,1,1\"")};
  });
  Fetched<MinutePrices> prices = fetch_minute_prices({.quote_history = server.url("")}, "1.600000");
  ASSERT_TRUE(prices);
  EXPECT_EQ(prices->minutes.size(), 1u);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target,
            "/api/qt/stock/trends2/get?secid=1.600000&fields1=f1,f2,f3,f4,f5,f6,f7,f8"
            "&fields2=f51,f52,f53,f54,f55,f56,f57,f58&iscr=0&ndays=1");
  // A secid cannot add query keys.
  EXPECT_EQ(minute_prices_url("http://h", "1.6&x=1"),
            "http://h/api/qt/stock/trends2/get?secid=1.6%26x%3D1&fields1=f1,f2,f3,f4,f5,f6,f7,f8"
            "&fields2=f51,f52,f53,f54,f55,f56,f57,f58&iscr=0&ndays=1");
}

TEST(MinutePrices, FetchFailsOnAnErrorStatusOrAPageThatIsNotJson) {
  for (Reply reply : {Reply{.status = 503, .body = reply_with("")}, Reply{.body = "<html>"}}) {
    LocalServer server([&](const ServedRequest&) { return reply; });
    EXPECT_FALSE(fetch_minute_prices({.quote_history = server.url("")}, "1.600000"));
  }
  EXPECT_FALSE(fetch_minute_prices({.quote_history = "http://127.0.0.1:1"}, "1.600000"));
}

}  // namespace
