#include "funddata/quote_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/testing/local_servers.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

TEST(EstimateQuotes, ReadsChangeAndTimeBySecid) {
  const char reply[] =
      "{\"rc\":0,\"data\":{\"total\":5,\"diff\":["
      "{\"f2\":1689.0,\"f3\":-0.35,\"f12\":\"600519\",\"f13\":1,\"f14\":\"a\",\"f124\":1796970600},"
      "{\"f2\":\"-\",\"f3\":\"-\",\"f12\":\"600099\",\"f13\":1,\"f14\":\"b\",\"f124\":1796900000},"
      "{\"f2\":380.2,\"f3\":1.5,\"f12\":\"00700\",\"f13\":116,\"f14\":\"c\"},"
      "{\"f3\":2.0,\"f12\":\"000001\",\"f13\":\"-\"},"
      "{\"f3\":2.0,\"f13\":0}]}}";
  Fetched<QuoteTable> quotes = read_estimate_quotes(Utf8Text(reply));
  ASSERT_TRUE(quotes);
  ASSERT_EQ(quotes->size(), 3u);  // a record without market or code is no stock
  EXPECT_EQ(quotes->at("1.600519").change_percent, -0.35);
  EXPECT_EQ(quotes->at("1.600519").updated_at, 1796970600);
  EXPECT_FALSE(quotes->at("1.600099").change_percent.has_value());
  EXPECT_EQ(quotes->at("116.00700").change_percent, 1.5);
  EXPECT_EQ(quotes->at("116.00700").updated_at, std::nullopt);  // no f124: no day known

  for (const char* empty : {"{\"rc\":0,\"data\":null}", "{\"rc\":100}", "[]"}) {
    EXPECT_TRUE(read_estimate_quotes(Utf8Text(empty)).value().empty()) << empty;
  }
  for (const char* broken : {"", "cb({\"data\":{}});", "<html>404</html>", "{\"data\":"}) {
    EXPECT_FALSE(read_estimate_quotes(Utf8Text(broken))) << broken;
  }
}

// The number of answered secids among `quotes`.
std::size_t answered(const std::map<Text, Fetched<StockQuote>>& quotes) {
  return std::count_if(quotes.begin(), quotes.end(),
                       [](const auto& quote) { return !quote.second.failed(); });
}

// A quote service that knows every secid and answers with its change.
Reply quote_service(const ServedRequest& request) {
  std::string list = request.target.substr(request.target.find("&secids=") + 8);
  std::string diff;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string secid = list.substr(0, comma);
    std::size_t dot = secid.find('.');
    diff += (diff.empty() ? "" : ",") + std::string("{\"f3\":1.0,\"f12\":\"") +
            secid.substr(dot + 1) + "\",\"f13\":" + secid.substr(0, dot) + "}";
    list = comma == std::string::npos ? "" : list.substr(comma + 1);
  }
  return Reply{.body = "{\"data\":{\"diff\":[" + diff + "]}}"};
}

TEST(EstimateQuotes, OneRequestPer120DistinctSecids) {
  LocalServer server(quote_service);
  std::vector<Text> secids;
  for (int i = 0; i < 250; ++i) secids.push_back("1.6" + std::to_string(10000 + i));
  secids.push_back("1.610000");  // a repeat
  secids.push_back("");
  std::map<Text, Fetched<StockQuote>> quotes =
      fetch_estimate_quotes({.stock_quote = server.url("")}, secids);
  EXPECT_EQ(quotes.size(), 250u);
  EXPECT_EQ(answered(quotes), 250u);
  // The three requests go out together, in any order: each with its piece.
  std::vector<std::string> targets;
  for (const ServedRequest& request : server.requests()) targets.push_back(request.target);
  ASSERT_EQ(targets.size(), 3u);
  std::sort(targets.begin(), targets.end());
  const std::string prefix =
      "/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f3,f12,f13,f14,f124"
      "&ut=c41e08d3b7fa59e2d06c8b1743ea9f5d&secids=1.610000,1.610001,";
  EXPECT_TRUE(targets[0].starts_with(prefix)) << targets[0];
  const std::size_t counts[] = {120, 120, 10};
  for (std::size_t i = 0; i < 3; ++i) {
    std::string list = targets[i].substr(targets[i].find("&secids=") + 8);
    EXPECT_EQ(static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1, counts[i]);
  }
}

TEST(EstimateQuotes, AFailedRequestLeavesItsStocksOut) {
  LocalServer server([](const ServedRequest& request) {
    if (request.target.find("secids=1.600001") != std::string::npos) return quote_service(request);
    return Reply{.status = 503,
                 .body = "{\"data\":{\"diff\":[{\"f3\":1,\"f12\":\"6\",\"f13\":1}]}}"};
  });
  std::vector<Text> secids = {"1.600001"};
  for (int i = 0; i < 130; ++i) secids.push_back("0." + std::to_string(300000 + i));
  std::map<Text, Fetched<StockQuote>> quotes =
      fetch_estimate_quotes({.stock_quote = server.url("")}, secids);
  EXPECT_EQ(answered(quotes), 120u);  // the first request's; the second failed
  EXPECT_FALSE(quotes.at("1.600001").failed());
  EXPECT_TRUE(quotes.at("0.300125").failed());
  EXPECT_EQ(answered(fetch_estimate_quotes({.stock_quote = "http://127.0.0.1:1"}, {"1.600001"})),
            0u);
}

TEST(QuoteListsTest, CutsFiveListsInReplyOrder) {
  const Text reply =
      "cb({\"data\":{\"total\":2,\"diff\":["
      "{\"f2\":8.76,\"f3\":0.00,\"f9\":15.3,\"f12\":\"000011\",\"f14\":\"AA\"},"
      "{\"f2\":45.6,\"f3\":-1.02,\"f9\":-60.7,\"f12\":\"300012\",\"f14\":\"BB\"}]}});";
  int events = 0;
  QuoteLists lists = cut_quote_lists(reply, [&] { ++events; });
  EXPECT_EQ(lists.f2, (std::vector<Text>{"8.76", "45.6"}));
  EXPECT_EQ(lists.f3, (std::vector<Text>{"0.00%", "-1.02%"}));
  EXPECT_EQ(lists.f9, (std::vector<Text>{"15.3", "-60.7"}));
  EXPECT_EQ(lists.f12, (std::vector<Text>{"000011", "300012"}));
  EXPECT_EQ(lists.f14, (std::vector<Text>{"AA", "BB"}));
  EXPECT_EQ(events, 10);  // once after every item of every list
  Holding second = holding_at(lists, 1);
  EXPECT_EQ(second.code, "300012");
  EXPECT_EQ(second.name, "BB");
  EXPECT_EQ(second.price, "45.6");
  EXPECT_EQ(second.pe, "-60.7");
  EXPECT_EQ(second.change, "-1.02%");
}

TEST(QuoteListsTest, NothingToCut) {
  for (const Text& reply : {Text(), Text("cb({\"data\":null});"), Text("<html>500</html>")}) {
    QuoteLists lists = cut_quote_lists(reply);
    EXPECT_TRUE(lists.f2.empty() && lists.f3.empty() && lists.f9.empty() && lists.f12.empty() &&
                lists.f14.empty())
        << reply;
  }
}

// The lists pair up by index; a list that runs out before f14 leaves those
// cells empty instead of reading past its end.
TEST(QuoteListsTest, ShorterListsLeaveTheirCellsEmpty) {
  QuoteLists lists{
      .f2 = {"1.1"}, .f3 = {}, .f9 = {"9", "9.5"}, .f12 = {"600013"}, .f14 = {"X", "Y", "Z"}};
  struct Case {
    std::size_t index;
    Holding expected;
  };
  const Case cases[] = {
      {0, {.code = "600013", .name = "X", .price = "1.1", .pe = "9", .change = ""}},
      {1, {.code = "", .name = "Y", .price = "", .pe = "9.5", .change = ""}},
      {2, {.code = "", .name = "Z", .price = "", .pe = "", .change = ""}},
  };
  for (const Case& c : cases) {
    Holding h = holding_at(lists, c.index);
    EXPECT_EQ(h.code, c.expected.code) << c.index;
    EXPECT_EQ(h.name, c.expected.name) << c.index;
    EXPECT_EQ(h.price, c.expected.price) << c.index;
    EXPECT_EQ(h.pe, c.expected.pe) << c.index;
    EXPECT_EQ(h.change, c.expected.change) << c.index;
  }
}

TEST(QuoteService, OneUrlBuilderForBothKindsOfRequest) {
  EXPECT_EQ(stock_quote_url("https://h:8", "0.000011,1.600013,", QuoteRequestKind::kHoldingsList),
            "https://h:8/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f3,f12,f14,f9"
            "&cb=jQuery18306676004993145754_1594342916372&ut=c41e08d3b7fa59e2d06c8b1743ea9f5d"
            "&secids=0.000011,1.600013,&_=1594342917499");
  EXPECT_EQ(stock_quote_url("http://h", "1.600519,116.00700", QuoteRequestKind::kEstimates),
            "http://h/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f3,f12,f13,f14,f124"
            "&ut=c41e08d3b7fa59e2d06c8b1743ea9f5d&secids=1.600519,116.00700");
  EXPECT_EQ(target_secid("513100"), "1.513100");
  EXPECT_EQ(target_secid("159941"), "0.159941");
  EXPECT_EQ(target_secid("015016"), "0.015016");
}

}  // namespace
