// Desktop notifications on a real bus: a dbus-daemon of the test's own, and
// a listener that owns the notification service's name there.
#include "platform/desktop_notification.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/notification_bus.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/session_bus.h"

namespace platform {
namespace {

std::string gbk_of(std::string_view utf8) {
  return wide_to_multibyte(multibyte_to_wide(utf8, kCodePageUtf8), kCodePageGbk);
}

class DesktopNotificationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon --session did not start";
    internal::set_notification_bus(bus.address());
  }
  void TearDown() override { internal::set_notification_bus({}); }

  PrivateSessionBus bus;
  MessageBoxRecorder boxes;
};

TEST_F(DesktopNotificationTest, EachCallReachesTheServiceOnceWithItsTexts) {
  NotificationListener listener(bus.address());
  ASSERT_TRUE(listener.serving());
  notify_desktop({.app_name = gbk_of("基金估值盯盘"),
                  .icon = "fundwatch",
                  .title = gbk_of("基金提醒：示例成长混合A"),
                  .body = gbk_of("估算涨幅 +2.35%\n第二行")});
  notify_desktop({.title = "second"});
  ASSERT_TRUE(listener.wait_for_calls(2, 5000));
  std::vector<NotificationListener::Call> calls = listener.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].app_name, gbk_of("基金估值盯盘"));
  EXPECT_EQ(calls[0].icon, "fundwatch");
  EXPECT_EQ(calls[0].title, gbk_of("基金提醒：示例成长混合A"));
  EXPECT_EQ(calls[0].body, gbk_of("估算涨幅 +2.35%\n第二行"));
  EXPECT_EQ(calls[1].title, "second");
  EXPECT_FALSE(listener.wait_for_calls(3, 200));  // nothing more comes
}

TEST_F(DesktopNotificationTest, WithoutServiceOrBusNothingHappens) {
  notify_desktop({.title = "nobody listens"});  // the bus answers with an error, unread
  internal::set_notification_bus("unix:path=/nonexistent/fundwatch-test-bus");
  notify_desktop({.title = "no bus"});
  internal::set_notification_bus(bus.address());
  // A service that comes later gets only what is sent to it.
  NotificationListener listener(bus.address());
  ASSERT_TRUE(listener.serving());
  notify_desktop({.title = "heard"});
  ASSERT_TRUE(listener.wait_for_calls(1, 5000));
  EXPECT_FALSE(listener.wait_for_calls(2, 200));
  EXPECT_EQ(listener.calls()[0].title, "heard");
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace platform
