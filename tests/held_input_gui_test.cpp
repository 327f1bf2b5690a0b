// Input that comes while a handler's request waits lands where the user
// meant it, on the real window of the valuation build against the sample
// server: it is handled once the handler's work is done (a save after an
// add lists the new row, a save during an import lists every code), a click
// on a row goes to the fund that was under the pointer, and many refresh
// clicks make one more refresh.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fund_window_fixture.h"
#include "platform/testing/probe.h"
#include "platform/testing/wait_probe.h"

namespace {

using namespace std::chrono_literals;
using platform::probe::MouseButton;

const std::string kPath = "/opt/fundwatch/gzlist.txt";

class HeldInputTest : public FundWindowTest {
 protected:
  HeldInputTest() { valuation_build = true; }

  // Runs `step`, whose requests starting with `held` the server holds until
  // `input` has been given to the window: input that comes during the wait.
  void during_wait(const std::string& held, const std::function<void()>& input,
                   const std::function<void()>& step) {
    server.hold(held);
    bool given = false;
    platform::probe::run_after(0, [&] {
      EXPECT_TRUE(server.wait_until_held(1, 10s));
      input();
      given = true;
      server.release();
    });
    step();
    EXPECT_TRUE(given);
  }

  // A left or right click on the middle of a row's name cell, as the window
  // system hands it to the window.
  void click_row(int row, MouseButton button = MouseButton::kLeft) {
    platform::Rect cell = platform::probe::cell_rect(w.超级列表框1, row, 1);
    platform::probe::click_window_at(w.超级列表框1, cell.left + cell.width / 2,
                                     cell.top + cell.height / 2, button);
  }

  int overview_requests(const std::string& code) const {
    int count = 0;
    for (const sample::RequestRecord& r : server.requests()) {
      count += r.target == "/matiaria?fundCode=" + code;
    }
    return count;
  }
};

TEST_F(HeldInputTest, ASaveClickedWhileAnAddWaitsListsTheAddedFund) {
  add("990001");
  during_wait(
      "/mm/", [&] { platform::probe::click_window_at(w.按钮3); }, [&] { add("990002"); });
  EXPECT_EQ(files.files[kPath], "990002\r\n990001\r\n");
}

TEST_F(HeldInputTest, ASaveClickedDuringAnImportSavesEveryCodeItListed) {
  std::string file;
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "97%04d", i);
    file += std::string(code) + "\r\n";
    expected = std::string(code) + "\r\n" + expected;  // the import lists the last code on top
  }
  files.files[kPath] = file;
  during_wait(
      "/mm/", [&] { platform::probe::click_window_at(w.按钮3); }, [&] { w.按钮1.click(); });
  EXPECT_EQ(files.files[kPath], expected);
  EXPECT_EQ(files.files.count(kPath + ".bak"), 0u);  // nothing was dropped
  EXPECT_TRUE(notices().empty());
}

// The user sorts by growth and clicks the top row while a refresh waits: the
// sort runs after the refresh, and the click goes to the fund it was on,
// now at the bottom. A click on a row the user removed first goes nowhere.
TEST_F(HeldInputTest, AClickAfterAHeldSortGoesToTheFundThatWasUnderThePointer) {
  for (const char* code : {"990001", "990002", "990003"}) add(code);  // 990003 on top, falling
  during_wait(
      "/mm/",
      [&] {
        platform::Rect header = platform::probe::header_rect(w.超级列表框1, fund_column::kGrowth);
        platform::probe::click_window_at(w.超级列表框1, header.left + header.width / 2,
                                         header.top + header.height / 2, MouseButton::kLeft);
        click_row(0);
      },
      [&] { w.按钮4.click(); });
  EXPECT_EQ(codes(), (std::vector<Text>{"990001", "990002", "990003"}));  // highest growth first
  EXPECT_EQ(overview_requests("990003"), 1);
  EXPECT_EQ(overview_requests("990001"), 0);
  const Text name = gbk(sample::find_fund("990003")->name);
  EXPECT_EQ(w.标签3.text().substr(0, name.size()), name);

  during_wait(
      "/mm/",
      [&] {
        click_row(0, MouseButton::kRight);  // removes 990001
        click_row(0);                       // on 990001 too: gone by then
      },
      [&] { w.按钮4.click(); });
  EXPECT_EQ(codes(), (std::vector<Text>{"990002", "990003"}));
  EXPECT_EQ(overview_requests("990001") + overview_requests("990002"), 0);
  EXPECT_EQ(w.标签3.text().substr(0, name.size()), name);
}

TEST_F(HeldInputTest, RefreshClicksWhileARefreshWaitsMakeOneMoreRefresh) {
  add("990001");
  server.clear_requests();
  during_wait(
      "/mm/",
      [&] {
        for (int click = 0; click < 5; ++click) platform::probe::click_window_at(w.按钮4);
      },
      [&] { w.按钮4.click(); });
  EXPECT_EQ(valuation_requests().size(), 2u);
  EXPECT_EQ(rows(), (std::vector<std::vector<Text>>{sample_row("990001")}));
}

}  // namespace
