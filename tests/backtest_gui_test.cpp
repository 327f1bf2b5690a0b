// The back-tests of computed estimates on the real window against the sample
// server, whose funds follow hidden portfolios (see its fund_history.h):
// what the overview says, the calibrated row, which requests a day's
// back-tests make and what a restart reads back from the cache folder.
#include <map>
#include <optional>
#include <string>

#include "fund_window_fixture.h"
#include "platform/testing/probe.h"

namespace {

using platform::probe::MouseButton;
using sample::FailureMode;

const std::string kHistoryPath = "/FundMNewApi/FundMNHisNetList?FCODE=";
const std::string kClosesPath = "/api/qt/stock/kline/get?secid=";
const std::string kCacheFolder = "/home/fund/.cache/fundwatch/";
constexpr long long kAfternoon = 1796970600;  // 2026-12-11 14:30 in China

class BackTestTest : public FundWindowTest {
 protected:
  BackTestTest() {
    valuation_build = true;
    clock = MarketClock([this] { return now; });
  }

  // A second window on the same files and cache folder: the program
  // started again.
  MainWindow& restart() {
    again.emplace();
    wire_events(*again, endpoints, event_table(), clock);
    again->window.show();
    return *again;
  }

  void click_fund(MainWindow& window, const Text& code) {
    platform::Rect cell =
        platform::probe::cell_rect(window.超级列表框1, list_find_row(window.超级列表框1, code), 1);
    platform::probe::click_list(window.超级列表框1, cell.left + cell.width / 2,
                                cell.top + cell.height / 2, MouseButton::kLeft);
  }

  // The overview's lines after the manager's, for `code`.
  Text overview_lines(MainWindow& window, const Text& code) {
    click_fund(window, code);
    Text overview = window.标签3.text();
    std::size_t manager = overview.find(gbk("基金经理:"));
    return overview.substr(overview.find("\r\n\r\n", manager) + 4);
  }

  // How many times each history (by fund) and each security's closes were
  // asked since the last clear.
  std::map<std::string, int> backtest_requests() const {
    std::map<std::string, int> asked;
    for (const sample::RequestRecord& r : server.requests()) {
      if (r.target.starts_with(kHistoryPath)) ++asked[r.target.substr(kHistoryPath.size(), 6)];
      if (r.target.starts_with(kClosesPath)) {
        std::string secid = r.target.substr(kClosesPath.size());
        ++asked[secid.substr(0, secid.find('&'))];
      }
    }
    return asked;
  }

  std::vector<Text> row_of(MainWindow& window, const Text& code) {
    int row = list_find_row(window.超级列表框1, code);
    return row < 0 ? std::vector<Text>{} : cell_texts(window.超级列表框1, 6)[row];
  }

  long long now = kAfternoon + 600;
  std::optional<MainWindow> again;
};

// 990025's undisclosed stocks move more than the market: calibrated. 990021
// strays from its model by noise alone: raw. 990029 is two weeks old. A
// service estimate (990001) has no back-test.
TEST_F(BackTestTest, TheOverviewSaysHowFarTheBackTestWasOffThenTheRecord) {
  for (const char* code : {"990001", "990021", "990025", "990029"}) add(code);
  EXPECT_EQ(overview_lines(w, "990025"),
            gbk("回测偏差:近20个交易日平均0.15个百分点(已校准)\r\n估值偏差:暂无记录\r\n\r\n"));
  EXPECT_EQ(overview_lines(w, "990021"),
            gbk("回测偏差:近20个交易日平均0.13个百分点\r\n估值偏差:暂无记录\r\n\r\n"));
  EXPECT_EQ(overview_lines(w, "990029"), gbk("回测偏差:历史不足\r\n估值偏差:暂无记录\r\n\r\n"));
  EXPECT_EQ(overview_lines(w, "990001"), gbk("估值偏差:暂无记录\r\n\r\n"));
  EXPECT_TRUE(notices().empty());
}

// The raw estimate of 990025 is 0.5847 (see computed_estimate_gui_test);
// its calibration makes it 0.70, nearer the 0.70 its hidden portfolio
// makes of the day's quotes. When the history cannot be had, the row keeps
// the raw estimate and the overview has no back-test line; the next refresh
// asks again and calibrates.
TEST_F(BackTestTest, TheCalibratedRowAndTheRawOneWithoutAHistory) {
  server.set_failure({.mode = FailureMode::kStatus500, .target_prefix = kHistoryPath});
  add("990025");
  EXPECT_EQ(row_of(w, "990025")[3], "0.58%");
  EXPECT_EQ(overview_lines(w, "990025"), gbk("估值偏差:暂无记录\r\n\r\n"));
  server.set_failure({});
  w.按钮4.click();
  EXPECT_EQ(row_of(w, "990025"),
            (std::vector<Text>{"990025", gbk("示例平衡混合"), "1.2084", "0.70%", "1.2000",
                               "2026-12-11 14:30" + gbk(" 算")}));
  EXPECT_TRUE(notices().empty());
}

// Funds that share stocks ask each security's closes once, the market
// index's too, and each fund's history once, all in the import's one wait
// for them; refreshes ask none again that day. A restart the same day
// reads them back from the cache folder and asks nothing, whatever a
// damaged file there says is asked again and written anew, never a box;
// the next day asks each once more.
TEST_F(BackTestTest, OneRequestPerFundAndSecurityADayKeptOnDisk) {
  files.files["/opt/fundwatch/gzlist.txt"] = "990021\r\n990022\r\n990025\r\n990029\r\n";
  w.按钮1.click();
  // 990021: 601014, 300012, 00981 (Hong Kong), 600099; 990022 and 990029:
  // 002015, 600013, 000011; 990025: 601014, 300012, 000011; all mainland
  // funds, so the index too.
  const std::map<std::string, int> once = {{"990021", 1},    {"990022", 1},   {"990025", 1},
                                           {"990029", 1},    {"1.601014", 1}, {"0.300012", 1},
                                           {"116.00981", 1}, {"1.600099", 1}, {"0.002015", 1},
                                           {"1.600013", 1},  {"0.000011", 1}, {"1.000300", 1}};
  EXPECT_EQ(backtest_requests(), once);
  server.clear_requests();
  w.按钮4.click();
  w.按钮4.click();
  EXPECT_TRUE(backtest_requests().empty());
  const Text shown = row_of(w, "990025")[3];

  server.clear_requests();
  MainWindow& second = restart();
  second.按钮1.click();
  EXPECT_TRUE(backtest_requests().empty());
  EXPECT_EQ(row_of(second, "990025")[3], shown);
  EXPECT_EQ(overview_lines(second, "990029"),
            gbk("回测偏差:历史不足\r\n估值偏差:暂无记录\r\n\r\n"));

  files.files[kCacheFolder + "history.cache"] = "fundwatch cache 1 history\nnot an entry\n";
  files.files[kCacheFolder + "closes.cache"] = std::string("\x89PNG\r\n\x1a\n", 8);
  server.clear_requests();
  MainWindow& third = restart();
  third.按钮1.click();
  EXPECT_EQ(backtest_requests(), once);
  EXPECT_EQ(row_of(third, "990025")[3], shown);
  EXPECT_TRUE(
      files.files[kCacheFolder + "history.cache"].starts_with("fundwatch cache 1 history\n"));
  EXPECT_TRUE(files.files[kCacheFolder + "closes.cache"].starts_with("fundwatch cache 1 closes\n"));

  now += 86400;  // the next day, the same window
  server.clear_requests();
  third.按钮4.click();
  EXPECT_EQ(backtest_requests(), once);
  EXPECT_TRUE(notices().empty());
}

}  // namespace
