// Reminders through the window on a real session bus: the test starts its
// own dbus-daemon, a listener owns the desktop's notification service there,
// and the window's clock is set, so 14:50 comes when the test says.
#include <chrono>

#include "fund_window_fixture.h"
#include "platform/notification_bus.h"
#include "platform/testing/form_recorder.h"
#include "platform/testing/session_bus.h"

namespace {

// 2026-12-11 (a Friday) at `hour`:`minute` China time, in seconds since 1970.
std::int64_t china_time(int hour, int minute) {
  using namespace std::chrono;
  auto utc = sys_days{year{2026} / 12 / 11} + hours{hour - 8} + minutes{minute};
  return duration_cast<seconds>(utc.time_since_epoch()).count();
}

class RemindersTest : public FundWindowTest {
 protected:
  RemindersTest() {
    valuation_build = true;
    clock = MarketClock([this] { return now; });
  }
  void SetUp() override {
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon --session did not start";
    ASSERT_TRUE(listener.serving());
    platform::internal::set_notification_bus(bus.address());
    FundWindowTest::SetUp();
  }
  void TearDown() override { platform::internal::set_notification_bus({}); }

  // Sets the thresholds of the fund in `row` through the dialog.
  void set_alerts(int row, const Text& up, const Text& down) {
    forms.answers = {std::vector<Text>{"1000", "", up, down}};
    platform::Rect cell = platform::probe::cell_rect(w.超级列表框1, row, 1);
    platform::probe::double_click_list(w.超级列表框1, cell.left + 5, cell.top + 3);
  }

  // Lets 时钟2 tick for a while.
  void tick() {
    w.时钟2.set_period(1);
    platform::probe::wait_until([] { return false; }, 100);
    w.时钟2.set_period(0);
  }

  std::int64_t now = china_time(14, 30);
  platform::PrivateSessionBus bus;
  platform::NotificationListener listener{bus.address()};
  platform::FormRecorder forms;
};

TEST_F(RemindersTest, AThresholdReachedGivesOneNotificationADayPerDirection) {
  add("990003");  // -0.52%
  add("990001");  // 1.25%
  set_alerts(0, "1.2", "");
  ASSERT_TRUE(listener.wait_for_calls(1, 5000));
  w.按钮4.click();
  w.按钮4.click();
  set_alerts(1, "", "0.5");
  ASSERT_TRUE(listener.wait_for_calls(2, 5000));
  w.按钮4.click();
  EXPECT_FALSE(listener.wait_for_calls(3, 300));
  std::vector<platform::NotificationListener::Call> calls = listener.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].app_name, gbk("基金估值盯盘"));
  EXPECT_EQ(calls[0].icon, "fundwatch");
  EXPECT_EQ(calls[0].title, gbk("基金提醒：示例成长混合A"));
  EXPECT_EQ(calls[0].body, gbk("估算涨幅 +1.25%，达到上涨提醒 1.20%"));
  EXPECT_EQ(calls[1].title, gbk("基金提醒：示例价值精选"));
  EXPECT_EQ(calls[1].body, gbk("估算涨幅 -0.52%，达到下跌提醒 0.50%"));
  EXPECT_TRUE(notices().empty());
}

TEST_F(RemindersTest, TheSummaryComesOnceAt1450WhenItIsOn) {
  for (const char* code : {"990004", "990003", "990006", "990001"}) add(code);
  forms.answers = {std::vector<Text>{"1000", "", "", ""}};
  platform::Rect cell = platform::probe::cell_rect(w.超级列表框1, 0, 1);
  platform::probe::double_click_list(w.超级列表框1, cell.left + 5, cell.top + 3);
  now = china_time(14, 50);
  tick();  // off
  w.选择框1.click();
  EXPECT_NE(files.files["/opt/fundwatch/fundwatch-holdings.tsv"].find("#summary_1450\ton\n"),
            std::string::npos);
  now = china_time(14, 49);
  tick();  // too early
  EXPECT_TRUE(listener.calls().empty());
  now = china_time(14, 51);
  tick();
  ASSERT_TRUE(listener.wait_for_calls(1, 5000));
  tick();
  EXPECT_FALSE(listener.wait_for_calls(2, 300));
  ASSERT_EQ(listener.calls().size(), 1u);
  EXPECT_EQ(listener.calls()[0].title, gbk("14:50 今日估算收益"));
  // 990006 shows a published value of the day before: no move of today.
  EXPECT_EQ(listener.calls()[0].body,
            gbk("今日估算收益 +15.40元 (+1.25%)\n"
                "涨跌最大：示例成长混合A +1.25%，示例价值精选 -0.52%，示例微涨指数 +0.01%"));
}

}  // namespace
