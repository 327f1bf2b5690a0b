// What the user holds, through the window of the default build against the
// sample server: the holding columns, their colours and sort, the totals
// line, the dialog with its refusals, the row's menu, the detail overview,
// and the holdings file across a restart.
#include <chrono>
#include <optional>

#include "fund_window_fixture.h"
#include "platform/testing/form_recorder.h"

namespace {

using platform::probe::MouseButton;
using Answer = platform::FormRecorder::Answer;

const std::string kHoldingsPath = "/opt/fundwatch/fundwatch-holdings.tsv";
const std::string kHeader = "code\tshares\tcost\talert_up\talert_down\n";

// 2026-12-11 (a Friday) at `hour`:`minute` China time, in seconds since 1970.
std::int64_t china_time(int hour, int minute) {
  using namespace std::chrono;
  auto utc = sys_days{year{2026} / 12 / 11} + hours{hour - 8} + minutes{minute};
  return duration_cast<seconds>(utc.time_since_epoch()).count();
}

class HoldingsTest : public FundWindowTest {
 protected:
  HoldingsTest() {
    valuation_build = true;
    clock = MarketClock([] { return china_time(14, 40); });
  }

  // The holding cells (shares, profit) of every row, top row first.
  std::vector<std::vector<Text>> holding_cells(const MainWindow& window) const {
    std::vector<std::vector<Text>> result;
    for (const auto& row : cell_texts(window.超级列表框1, fund_column::kCount)) {
      result.push_back({row[0], row[fund_column::kHeldShares], row[fund_column::kTodayProfit]});
    }
    return result;
  }
  std::vector<std::vector<Text>> holding_cells() const { return holding_cells(w); }

  // The background behind the two holding cells of each row, as seen once
  // the list is scrolled to them; both must agree.
  std::vector<platform::Colour> holding_colours() {
    w.超级列表框1.select_row(-1);
    std::vector<platform::Colour> result;
    for (int row = 0; row < list_row_count(w.超级列表框1); ++row) {
      platform::probe::scroll_to_cell(w.超级列表框1, row, fund_column::kTodayProfit);
      platform::Colour profit = background(row, fund_column::kTodayProfit);
      EXPECT_EQ(background(row, fund_column::kHeldShares), profit) << row;
      result.push_back(profit);
    }
    platform::probe::scroll_to_cell(w.超级列表框1, 0, fund_column::kCode);
    return result;
  }

  void double_click_row(MainWindow& window, int row) {
    platform::Rect cell = platform::probe::cell_rect(window.超级列表框1, row, 1);
    platform::probe::double_click_list(window.超级列表框1, cell.left + 5, cell.top + 3);
  }

  platform::FormRecorder forms;
};

// A holdings file there at start, as a person may write it: 990001 and 990004
// estimates of the day, 990003 a falling one, 990007 the day's published
// value, 990006 the published value of the day before (shown, not counted
// today); 990002 is not held.
class HeldFundsTest : public HoldingsTest {
 protected:
  void SetUp() override {
    files.files[kHoldingsPath] = kHeldFile;
    HoldingsTest::SetUp();
  }
  const std::string kHeldFile = kHeader +
                                "990001\t1000\t1.1\t\t\n990003\t500\n990004\t30000\n"
                                "990006\t100\n990007\t200\n";
};

TEST_F(HeldFundsTest, ColumnsTotalsAndColoursFollowTheRows) {
  EXPECT_EQ(w.标签5.text(), gbk("持有金额 0.00元  今日估算收益 0.00元 (0.00%)"));
  for (const char* code : {"990003", "990002", "990001", "990004", "990006", "990007"}) add(code);

  EXPECT_EQ(holding_cells(), (std::vector<std::vector<Text>>{{"990007", "200.00", "0.99"},
                                                             {"990006", "100.00", "0.43"},
                                                             {"990004", "30000.00", "3.00"},
                                                             {"990001", "1000.00", "15.40"},
                                                             {"990002", "", ""},
                                                             {"990003", "500.00", "-6.50"}}));
  // Held: 221.00 + 144.50 + 29628.00 + 1234.50 + 1250.00. Today: 0.99 +
  // 3.00 + 15.40 - 6.50 over 220.01 + 29628.00 + 1234.50 + 1250.00.
  EXPECT_EQ(w.标签5.text(), gbk("持有金额 32,478.00元  今日估算收益 +12.89元 (+0.04%)"));
  EXPECT_EQ(holding_colours(),
            (std::vector<platform::Colour>{kRed, kRed, kRed, kRed, kGreen, kGreen}));
  // The six columns of each row keep their own rule.
  EXPECT_EQ(row_colours(), (std::vector<platform::Colour>{kRed, kRed, kRed, kRed, kGreen, kGreen}));

  // A refresh keeps them; a removed fund leaves the totals, and the file
  // keeps its line.
  w.按钮4.click();
  EXPECT_EQ(holding_cells()[3], (std::vector<Text>{"990001", "1000.00", "15.40"}));
  platform::Rect cell = platform::probe::cell_rect(w.超级列表框1, 2, 1);
  platform::probe::click_list(w.超级列表框1, cell.left + 5, cell.top + 3, MouseButton::kRight);
  EXPECT_EQ(w.标签5.text(), gbk("持有金额 2,850.00元  今日估算收益 +9.89元 (+0.37%)"));
  EXPECT_EQ(files.files[kHoldingsPath], kHeldFile);
  EXPECT_TRUE(notices().empty());
}

TEST_F(HeldFundsTest, ProfitHeaderSortsByNumberLargestFirst) {
  for (const char* code : {"990003", "990002", "990001", "990004"}) add(code);
  platform::probe::click_header(w.超级列表框1, fund_column::kTodayProfit);
  // As text, "3.00" would come before "15.40" and the empty cell last.
  EXPECT_EQ(holding_cells(), (std::vector<std::vector<Text>>{{"990001", "1000.00", "15.40"},
                                                             {"990004", "30000.00", "3.00"},
                                                             {"990002", "", ""},
                                                             {"990003", "500.00", "-6.50"}}));
  EXPECT_EQ(holding_colours(), (std::vector<platform::Colour>{kRed, kRed, kGreen, kGreen}));
  platform::probe::click_header(w.超级列表框1, fund_column::kHeldShares);
  EXPECT_EQ(codes(), (std::vector<Text>{"990004", "990001", "990003", "990002"}));
}

TEST_F(HoldingsTest, DialogRefusesWrongValuesWithTheirMessageAndSavesTheRest) {
  add("990001");
  forms.answers = {
      std::vector<Text>{"-5", "", "", ""},
      std::vector<Text>{"1,000", "", "", ""},
      std::vector<Text>{"1000", "1.12345", "", ""},
      std::vector<Text>{"10.001", "", "", ""},
      std::vector<Text>{"", "", "", "-2"},
      std::vector<Text>{gbk("１０００"), " 1.1 ", "", ""},
  };
  double_click_row(w, 0);
  EXPECT_EQ(notices(),
            (std::vector<Text>{gbk("持有份额不能是负数！"), gbk("持有份额不是有效的数字！"),
                               gbk("成本价最多四位小数！"), gbk("持有份额最多两位小数！"),
                               gbk("下跌提醒(%)不能是负数！")}));
  ASSERT_EQ(forms.asked().size(), 6u);
  EXPECT_EQ(forms.asked()[0].title, gbk("持有份额与提醒"));
  EXPECT_TRUE(forms.asked()[0].text.starts_with("990001 " + gbk("示例成长混合A")));
  EXPECT_EQ(forms.asked()[0].fields.size(), 4u);
  EXPECT_EQ(forms.asked()[0].fields[0].label, gbk("持有份额"));
  EXPECT_EQ(forms.asked()[0].fields[0].text, "");
  EXPECT_EQ(holding_cells(), (std::vector<std::vector<Text>>{{"990001", "1000.00", "15.40"}}));
  EXPECT_EQ(files.files[kHoldingsPath],
            kHeader + "#summary_1450\toff\n990001\t1000.00\t1.1000\t\t\n");

  // The dialog opens with what is held; an empty shares field removes the
  // holding and its cost, a threshold stays; Cancel changes nothing.
  forms.answers = {std::vector<Text>{"", "1.1000", "2", ""}, std::nullopt};
  double_click_row(w, 0);
  EXPECT_EQ(forms.asked()[6].fields[0].text, "1000.00");
  EXPECT_EQ(forms.asked()[6].fields[1].text, "1.1000");
  EXPECT_EQ(holding_cells(), (std::vector<std::vector<Text>>{{"990001", "", ""}}));
  double_click_row(w, 0);
  EXPECT_EQ(files.files[kHoldingsPath], kHeader + "#summary_1450\toff\n990001\t\t\t2.00\t\n");
  EXPECT_EQ(w.标签5.text(), gbk("持有金额 0.00元  今日估算收益 0.00元 (0.00%)"));
}

// The keyboard's menu key opens the row's menu: its first item the dialog,
// its second the removal a right click makes.
TEST_F(HoldingsTest, RowMenuOpensTheDialogOrRemovesTheFund) {
  add("990003");
  add("990001");
  w.超级列表框1.select_row(1);
  forms.menu_choices = {0, 1, std::nullopt};
  forms.answers = {std::vector<Text>{"500", "", "", ""}};
  platform::probe::press_menu_key(w.超级列表框1);
  ASSERT_EQ(forms.menus().size(), 1u);
  EXPECT_EQ(forms.menus()[0], (std::vector<Text>{gbk("设置持有份额和提醒…"), gbk("删除这只基金")}));
  EXPECT_EQ(holding_cells()[1], (std::vector<Text>{"990003", "500.00", "-6.50"}));
  platform::probe::press_menu_key(w.超级列表框1);
  EXPECT_EQ(codes(), (std::vector<Text>{"990001"}));
  platform::probe::press_menu_key(w.超级列表框1);  // dismissed: nothing
  EXPECT_EQ(codes(), (std::vector<Text>{"990001"}));
  EXPECT_EQ(files.files[kHoldingsPath], kHeader + "#summary_1450\toff\n990003\t500.00\t\t\t\n");
}

TEST_F(HoldingsTest, HoldingOutlivesARestartAndShowsInTheOverview) {
  add("990001");
  forms.answers = {std::vector<Text>{"1000", "1.1", "", ""}};
  double_click_row(w, 0);

  MainWindow again;
  wire_events(again, endpoints, event_table(), clock);
  again.window.show();
  again.编辑框1.set_text("990001");
  again.按钮2.click();
  EXPECT_EQ(holding_cells(again), (std::vector<std::vector<Text>>{{"990001", "1000.00", "15.40"}}));
  EXPECT_EQ(again.标签5.text(), gbk("持有金额 1,234.50元  今日估算收益 +15.40元 (+1.25%)"));
  platform::Rect cell = platform::probe::cell_rect(again.超级列表框1, 0, 1);
  platform::probe::click_list(again.超级列表框1, cell.left + 5, cell.top + 3, MouseButton::kLeft);
  EXPECT_TRUE(again.标签3.text().ends_with(
      gbk("估值偏差:暂无记录\r\n持有份额:1,000.00份  持有金额:1,234.50元\r\n"
          "成本价:1.1000  持有收益:+134.50元(+12.23%)\r\n\r\n")))
      << again.标签3.text();
}

}  // namespace
