// Estimates computed from holdings in a build without a per-fund estimate
// host, on the real window against the sample server: funds the valuation
// service gives no estimate get one from their newest quarter's stocks,
// marked as computed, with one quote request per refresh and each fund's
// holdings fetched once per run.
#include <string>
#include <vector>

#include "fund_window_fixture.h"
#include "platform/testing/probe.h"

namespace {

using sample::Failure;
using sample::FailureMode;

const std::string kHoldingsPath = "/FundArchivesDatas.aspx?type=jjcc&code=";
const std::string kQuotePrefix =
    "/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f3,f12,f13,f14,f124"
    "&ut=c41e08d3b7fa59e2d06c8b1743ea9f5d&secids=";
const Text kComputedTime = "2026-12-11 14:30" + gbk(" 算");
const Text kPublishedDay = "2026-12-10" + gbk(" 净");

class ComputedEstimateTest : public FundWindowTest {
 protected:
  ComputedEstimateTest() { valuation_build = true; }

  // The codes of the holdings pages asked for, oldest first.
  std::vector<std::string> holdings_requests() const {
    std::vector<std::string> codes;
    for (const sample::RequestRecord& r : server.requests()) {
      if (!r.target.starts_with(kHoldingsPath)) continue;
      codes.push_back(r.target.substr(kHoldingsPath.size(), 6));
    }
    return codes;
  }

  // The secids lists of the estimate quote requests, oldest first.
  std::vector<std::string> quote_requests() const {
    std::vector<std::string> lists;
    for (const sample::RequestRecord& r : server.requests()) {
      if (r.target.starts_with(kQuotePrefix)) lists.push_back(r.target.substr(kQuotePrefix.size()));
    }
    return lists;
  }

  // Overwrites the value cells of every row with stand-ins a refresh replaces.
  void stale_all() {
    for (int row = 0; row < list_row_count(w.超级列表框1); ++row) {
      for (int column = 2; column < 6; ++column) list_set_cell(w.超级列表框1, row, column, "stale");
    }
  }

  std::vector<Text> row_of(const std::string& code) const {
    int row = list_find_row(w.超级列表框1, code);
    return row < 0 ? std::vector<Text>{} : rows()[row];
  }

  static Text name_of(const std::string& code) { return gbk(sample::find_fund(code)->name); }
};

// 990021: 9.50 % at +2.31, 8.20 % at +1.02, 7.10 % (Hong Kong) at +1.50 and
// 6.40 % suspended: g = 40.959 / 24.8 = 1.6516. 990022: 9.50 % at -1.20,
// 8.20 % at -0.35, 7.10 % at 0.00: g = -14.27 / 24.8 = -0.5754. 990006: its
// quoted stocks make up 17.70 % and it is no feeder: its published value.
// 990023: NAV for 2026-12-11 is out: that value and its change. 990024: its
// page has no stock table and it is no feeder.
TEST_F(ComputedEstimateTest, FundsWithoutAServiceEstimateGetOneFromTheirHoldings) {
  for (const char* code : {"990001", "990006", "990021", "990022", "990023", "990024"}) add(code);
  const std::vector<std::vector<Text>> expected = {
      {"990024", name_of("990024"), "1.3000", "0.02%", "1.3000", kPublishedDay},
      {"990023", name_of("990023"), "1.6000", "0.30%", "1.6000", "2026-12-11" + gbk(" 净")},
      {"990022", name_of("990022"), "1.9885", "-0.58%", "2.0000", kComputedTime},
      {"990021", name_of("990021"), "1.5248", "1.65%", "1.5000", kComputedTime},
      {"990006", name_of("990006"), "1.4450", "0.30%", "1.4450", kPublishedDay},
      sample_row("990001"),
  };
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(row_colours(), (std::vector<platform::Colour>{kRed, kRed, kGreen, kRed, kRed, kRed}));
  // The marker fits the 150 pixels of column 5.
  EXPECT_TRUE(platform::probe::cell_text_fits(w.超级列表框1, 2, 5));
  EXPECT_TRUE(platform::probe::cell_text_fits(w.超级列表框1, 3, 5));

  stale_all();
  w.按钮4.click();
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(row_colours(), (std::vector<platform::Colour>{kRed, kRed, kGreen, kRed, kRed, kRed}));
  EXPECT_TRUE(notices().empty());
}

TEST_F(ComputedEstimateTest, RefreshesAskOneQuoteRequestAndHoldingsOncePerRun) {
  files.files["/opt/fundwatch/gzlist.txt"] = "990021\r\n990022\r\n990001\r\n990006\r\n";
  w.按钮1.click();
  // The import asks each fund's holdings and one quote request for them all:
  // the newest quarter's stocks only (0.000077 is the older quarter's), and
  // the market index.
  EXPECT_EQ(each_wait_sorted(holdings_requests(), {3}),
            (std::vector<std::string>{"990006", "990021", "990022"}));
  EXPECT_EQ(quote_requests(),
            (std::vector<std::string>{
                "1.601014,0.300012,116.00981,1.600099,1.000300,0.002015,1.600013,0.000011"}));
  server.clear_requests();
  for (int refresh = 0; refresh < 2; ++refresh) {
    stale_all();
    w.按钮4.click();
    EXPECT_EQ(row_of("990021")[2], "1.5248");
    EXPECT_EQ(row_of("990022")[3], "-0.58%");
  }
  EXPECT_TRUE(holdings_requests().empty());
  EXPECT_EQ(quote_requests().size(), 2u);
}

// A failed page: an add shows the published value, a refresh keeps what the
// row shows, and the page is asked again until it answers.
TEST_F(ComputedEstimateTest, AFailedHoldingsPageKeepsTheRowUntilItAnswers) {
  add("990021");
  server.set_failure({.mode = FailureMode::kStatus500, .target_prefix = kHoldingsPath + "990022"});
  add("990022");
  EXPECT_EQ(row_of("990022"), (std::vector<Text>{"990022", name_of("990022"), "2.0000", "0.30%",
                                                 "2.0000", kPublishedDay}));
  EXPECT_EQ(row_of("990021")[5], kComputedTime);

  stale_all();
  w.按钮4.click();
  EXPECT_EQ(row_of("990022")[2], "stale");
  EXPECT_EQ(row_of("990021")[2], "1.5248");

  server.set_failure({});
  w.按钮4.click();
  EXPECT_EQ(row_of("990022")[2], "1.9885");
  EXPECT_EQ(holdings_requests(),
            (std::vector<std::string>{"990021", "990022", "990022", "990022"}));
}

// A page cut short, by its length or inside its table, is no holdings: the
// first stocks are never taken for all of them, and nothing is kept.
TEST_F(ComputedEstimateTest, APageCutShortIsNeverUsedNorKept) {
  struct Case {
    FailureMode mode;
    std::string code;
    Text computed_gsz;
  } cases[] = {{FailureMode::kCutShort, "990022", "1.9885"},
               {FailureMode::kCutInContent, "990021", "1.5248"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    server.clear_requests();
    server.set_failure({.mode = c.mode, .target_prefix = kHoldingsPath + c.code});
    add(c.code);
    EXPECT_EQ(row_of(c.code)[5], kPublishedDay);
    stale_all();
    w.按钮4.click();
    EXPECT_EQ(row_of(c.code)[2], "stale");
    server.set_failure({});
    w.按钮4.click();
    EXPECT_EQ(row_of(c.code)[2], c.computed_gsz);
    EXPECT_EQ(holdings_requests(), (std::vector<std::string>{c.code, c.code, c.code}));
  }
}

// The quote host refuses: the backup host answers the same request; with
// both refusing, an add shows the published value and a refresh keeps the
// row.
TEST_F(ComputedEstimateTest, AFailedQuoteRequestIsTriedOnceOnTheBackupHost) {
  server.set_failure({.mode = FailureMode::kStatus500, .target_prefix = "/api/"});
  add("990021");
  EXPECT_EQ(row_of("990021")[2], "1.5248");
  std::vector<std::string> on_backup;
  for (const sample::RequestRecord& r : backup.requests()) {
    if (r.target.starts_with(kQuotePrefix))
      on_backup.push_back(r.target.substr(kQuotePrefix.size()));
  }
  EXPECT_EQ(quote_requests(), on_backup);
  ASSERT_EQ(on_backup.size(), 1u);

  // The first host answers: the backup is not asked.
  server.set_failure({});
  backup.clear_requests();
  w.按钮4.click();
  EXPECT_TRUE(backup.requests().empty() ||
              !backup.requests().back().target.starts_with(kQuotePrefix));

  server.set_failure({.mode = FailureMode::kStatus500, .target_prefix = "/api/"});
  backup.set_failure({.mode = FailureMode::kNotJson, .target_prefix = "/api/"});
  add("990022");
  EXPECT_EQ(row_of("990022"), (std::vector<Text>{"990022", name_of("990022"), "2.0000", "0.30%",
                                                 "2.0000", kPublishedDay}));
  stale_all();
  w.按钮4.click();
  EXPECT_EQ(row_of("990021")[2], "stale");
  EXPECT_EQ(row_of("990022")[2], "stale");
  add("990001");
  EXPECT_EQ(row_of("990001"), sample_row("990001"));
}

// 990025 holds 9.50 % at +2.31, 8.20 % at +1.02 and 7.10 % at 0.00 and has
// 60 % of its net assets in stocks; the other 35.2 % follow the market index
// (+0.80): g = 30.309 / 100 + 35.2 / 100 x 0.80 = 0.5847, and its back-test
// (its undisclosed stocks move more than the market: see the sample
// server's fund_history.h) calibrates that to 0.70. The feeder 990026 holds
// 513100 (Shanghai, +1.20) with 94.5 % in funds: g = 1.134; that target holds
// New York stocks, so its move today estimates the value of 2026-12-10, the
// first after the feeder's value of 12-09. The feeder 990027 holds 159941
// (Shenzhen, -0.80, Hong Kong stocks) and its allocation gives no fund share:
// unscaled. 990024 has neither stocks nor a target. Each fund's allocation
// and position, and each target's holdings, are asked at most once per run.
TEST_F(ComputedEstimateTest, StockShareScalesAndFeedersFollowTheirTarget) {
  files.files["/opt/fundwatch/gzlist.txt"] = "990024\r\n990025\r\n990026\r\n990027\r\n";
  w.按钮1.click();
  const std::vector<std::vector<Text>> expected = {
      {"990027", name_of("990027"), "1.0912", "-0.80%", "1.1000", kComputedTime},
      {"990026", name_of("990026"), "1.8204", "1.13%", "1.8000", "2026-12-10" + gbk(" 算")},
      {"990025", name_of("990025"), "1.2084", "0.70%", "1.2000", kComputedTime},
      {"990024", name_of("990024"), "1.3000", "0.02%", "1.3000", kPublishedDay},
  };
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(quote_requests(), std::vector<std::string>{"1.601014,0.300012,0.000011,1.000300,"
                                                       "1.513100,0.159941"});
  auto fund_app_requests = [&] {
    std::vector<std::string> asked;
    for (const sample::RequestRecord& r : server.requests()) {
      if (!r.target.starts_with("/FundMNewApi/")) continue;
      std::size_t code = r.target.find("FCODE=") + 6;
      asked.push_back(r.target.substr(13, r.target.find('?') - 13) + " " +
                      r.target.substr(code, 6));
    }
    return asked;
  };
  // The allocations with the pages, then the targets of the funds whose
  // pages show too few stocks, then the published values of the funds with
  // a model for their back-tests.
  EXPECT_EQ(each_wait_sorted(fund_app_requests(), {4, 3, 3}), (std::vector<std::string>{
                                                                  "FundMNAssetAllocationNew 990024",
                                                                  "FundMNAssetAllocationNew 990025",
                                                                  "FundMNAssetAllocationNew 990026",
                                                                  "FundMNAssetAllocationNew 990027",
                                                                  "FundMNInverstPosition 990024",
                                                                  "FundMNInverstPosition 990026",
                                                                  "FundMNInverstPosition 990027",
                                                                  "FundMNHisNetList 990025",
                                                                  "FundMNHisNetList 990026",
                                                                  "FundMNHisNetList 990027",
                                                              }));
  // The pages of the funds, then those of the feeders' targets.
  EXPECT_EQ(each_wait_sorted(holdings_requests(), {4, 2}),
            (std::vector<std::string>{"990024", "990025", "990026", "990027", "159941", "513100"}));
  server.clear_requests();
  for (int refresh = 0; refresh < 2; ++refresh) {
    stale_all();
    w.按钮4.click();
    EXPECT_EQ(rows(), expected);
  }
  EXPECT_TRUE(fund_app_requests().empty());
  EXPECT_TRUE(holdings_requests().empty());
  EXPECT_EQ(quote_requests().size(), 2u);
}

// Hong Kong on holiday (its quotes still of 12-10, the value's date): its
// part adds nothing and keeps its weight, 990021's g = (9.50 x 2.31 + 8.20 x
// 1.02 + 7.10 x 0) / 24.8 = 1.2221. The mainland on holiday (its quotes of
// 12-10, Hong Kong trading on 12-11): the fund publishes no value, and the
// row shows the published one. A market back to the sample's day counts again.
TEST_F(ComputedEstimateTest, ACalendarOfItsOwnForEachMarket) {
  add("990021");
  ASSERT_EQ(row_of("990021")[3], "1.65%");
  ASSERT_TRUE(server.set_quote_stamp(sample::SampleMarket::kHongKong, "2026-12-10 16:08"));
  w.按钮4.click();
  EXPECT_EQ(row_of("990021"), (std::vector<Text>{"990021", name_of("990021"), "1.5183", "1.22%",
                                                 "1.5000", kComputedTime}));

  ASSERT_TRUE(server.set_quote_stamp(sample::SampleMarket::kHongKong, ""));
  ASSERT_TRUE(server.set_quote_stamp(sample::SampleMarket::kMainland, "2026-12-10 15:00"));
  w.按钮4.click();
  EXPECT_EQ(row_of("990021"), (std::vector<Text>{"990021", name_of("990021"), "1.5000", "0.30%",
                                                 "1.5000", kPublishedDay}));

  ASSERT_TRUE(server.set_quote_stamp(sample::SampleMarket::kMainland, ""));
  w.按钮4.click();
  EXPECT_EQ(row_of("990021")[3], "1.65%");
}

// A fund of New York stocks, its value of 12-09 out: their close of 12-10
// (05:00 on 12-11 in China) estimates its value of 12-10. g = (9.50 x 0.85 +
// 8.20 x -0.40 + 7.10 x 1.60) / 24.8 x 0.9.
TEST_F(ComputedEstimateTest, NewYorkStocksEstimateTheirOwnDaysValue) {
  add("990028");
  EXPECT_EQ(row_of("990028"), (std::vector<Text>{"990028", name_of("990028"), "2.2129", "0.59%",
                                                 "2.2000", "2026-12-10" + gbk(" 算")}));
  // Once that value is out, the published one.
  server.set_published_day("2026-12-10");
  w.按钮4.click();
  EXPECT_EQ(row_of("990028")[5], kPublishedDay);
}

// A failed allocation request is a failed estimate, never an unscaled one:
// an add shows the published value, a refresh keeps the row, and the next
// refresh asks again and scales (990025: 60 % in stocks, calibrated as
// above).
TEST_F(ComputedEstimateTest, AFailedAllocationThenARefreshThatScales) {
  const sample::Failure allocation = {.mode = FailureMode::kStatus500,
                                      .target_prefix = "/FundMNewApi/FundMNAssetAllocationNew"};
  server.set_failure(allocation);
  add("990025");
  EXPECT_EQ(row_of("990025"), (std::vector<Text>{"990025", name_of("990025"), "1.2000", "-0.12%",
                                                 "1.2000", kPublishedDay}));
  stale_all();
  w.按钮4.click();
  EXPECT_EQ(row_of("990025")[2], "stale");
  server.set_failure({});
  w.按钮4.click();
  EXPECT_EQ(row_of("990025"), (std::vector<Text>{"990025", name_of("990025"), "1.2084", "0.70%",
                                                 "1.2000", kComputedTime}));
}

TEST_F(ComputedEstimateTest, ServiceEstimatesAreNeverRecomputed) {
  add("990001");
  add("990003");
  w.按钮4.click();
  EXPECT_TRUE(holdings_requests().empty());
  EXPECT_TRUE(quote_requests().empty());
}

// With an estimate host the per-fund service stays exact: nothing computed.
TEST_F(FundWindowTest, PerFundBuildComputesNoEstimate) {
  add("990021");
  w.按钮4.click();
  EXPECT_EQ(rows(),
            (std::vector<std::vector<Text>>{
                {"990021", gbk(sample::find_fund("990021")->name), "", "%", "1.5000", ""}}));
  for (const sample::RequestRecord& r : server.requests()) {
    EXPECT_FALSE(r.target.starts_with("/FundArchivesDatas.aspx")) << r.target;
    EXPECT_FALSE(r.target.starts_with("/api/")) << r.target;
  }
}

// A second run (another window on the same files) finds each fund's quarter
// data in the cache folder and asks only for the valuation and the quotes;
// with a cache folder it cannot write it asks again, and nothing else
// changes. Damaged files in the folder are covered by the fund session's
// tests.
TEST_F(ComputedEstimateTest, ASecondRunReadsTheQuarterDataFromTheCacheFolder) {
  for (bool writable : {true, false}) {
    files.files.clear();
    if (!writable) files.read_only.insert("/home/fund/.cache");
    files.files["/opt/fundwatch/gzlist.txt"] = "990021\r\n990026\r\n";
    MainWindow first;
    wire_events(first, endpoints);
    first.按钮1.click();
    server.clear_requests();
    MainWindow second;
    wire_events(second, endpoints);
    second.按钮1.click();
    std::size_t quarter_requests = 0;
    for (const sample::RequestRecord& r : server.requests()) {
      quarter_requests += r.target.starts_with(kHoldingsPath) ||
                          r.target.starts_with("/FundMNewApi/FundMNAssetAllocationNew") ||
                          r.target.starts_with("/FundMNewApi/FundMNInverstPosition");
    }
    // 990021: its page and allocation; the feeder 990026 its position and
    // its target's page too.
    EXPECT_EQ(quarter_requests, writable ? 0u : 6u) << writable;
    EXPECT_EQ(cell_texts(second.超级列表框1, 6), cell_texts(first.超级列表框1, 6)) << writable;
    EXPECT_EQ(list_get_cell(second.超级列表框1, 1, 5), kComputedTime) << writable;
    EXPECT_TRUE(notices().empty()) << writable;
  }
}

}  // namespace
