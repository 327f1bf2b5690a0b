// The requests of one fund-data step are in flight together, against the
// sample server: it holds them and lets them go only once all have come (a
// bounded wait, so requests made one after another fail the test instead of
// hanging it), and each keeps its own outcome.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "funddata/fund_session.h"
#include "funddata/model_choice.h"
#include "funddata/valuation_service.h"
#include "sample_server/sample_server.h"

namespace {

using namespace std::chrono_literals;

// Lets the held requests go once `count` are held at once, or after ten
// seconds; says which.
class ReleaseWhenHeld {
 public:
  ReleaseWhenHeld(sample::SampleServer& server, std::size_t count)
      : thread_([this, &server, count] {
          together_ = server.wait_until_held(count, 10s);
          server.release();
        }) {}
  bool together() {
    if (thread_.joinable()) thread_.join();
    return together_;
  }
  ~ReleaseWhenHeld() { together(); }

 private:
  bool together_ = false;
  std::thread thread_;
};

class FundDataTogetherTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(backup.start());
  }
  sample::SampleServer server;
  sample::SampleServer backup;
};

// Three funds: their three pages and three allocations in one wait; the
// page of 990022 fails, and only its model with it.
TEST_F(FundDataTogetherTest, ThePagesAndAllocationsOfAllFundsGoTogether) {
  FundSession session{
      .endpoints = {.holdings = server.http_base(), .fund_app = server.http_base()}};
  server.set_failure({.mode = sample::FailureMode::kStatus500,
                      .target_prefix = "/FundArchivesDatas.aspx?type=jjcc&code=990022"});
  server.hold();
  ReleaseWhenHeld release(server, 6);
  std::vector<ModelOutcome> models = estimate_models_of(session, {"990021", "990022", "990025"});
  EXPECT_TRUE(release.together());
  EXPECT_EQ(server.requests().size(), 6u);
  ASSERT_EQ(models.size(), 3u);
  ASSERT_TRUE(models[0] && *models[0]);
  EXPECT_EQ((*models[0])->parts.size(), 4u);
  EXPECT_TRUE(models[1].failed());
  ASSERT_TRUE(models[2] && *models[2]);
}

// Two funds' back-tests: both histories (on the fund-app host) and the
// closes of every security they need (on the quote history host; six: the
// two share stocks, and the market index) in one wait; the closes of one
// security failing fails only the fund that needs it.
TEST_F(FundDataTogetherTest, ADaysBackTestRequestsGoTogether) {
  FundSession session{.endpoints = {.holdings = server.http_base(),
                                    .fund_app = server.http_base(),
                                    .quote_history = backup.http_base()}};
  std::vector<ModelOutcome> models = estimate_models_of(session, {"990021", "990025"});
  ASSERT_TRUE(models[0] && *models[0] && models[1] && *models[1]);
  server.clear_requests();
  backup.set_failure({.mode = sample::FailureMode::kNotJson,
                      .target_prefix = "/api/qt/stock/kline/get?secid=116.00981"});
  server.hold();
  backup.hold();
  ReleaseWhenHeld histories(server, 2), closes(backup, 6);
  session.back_tests.update(
      {{.code = "990021", .model = **models[0]}, {.code = "990025", .model = **models[1]}},
      session.endpoints, session.clock.now());
  EXPECT_TRUE(histories.together());
  EXPECT_TRUE(closes.together());
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(backup.requests().size(), 6u);
  EXPECT_EQ(session.back_tests.find("990021"), nullptr);
  ASSERT_NE(session.back_tests.find("990025"), nullptr);
  EXPECT_TRUE(session.back_tests.find("990025")->choice.enough_history());
}

// 100 funds are two valuation requests in one wait; the one that fails is
// asked of the backup host, and the codes of both keep their own answers.
TEST_F(FundDataTogetherTest, TheValuationBatchesGoTogetherAndTheBackupTakesTheFailedOne) {
  std::vector<Text> codes;
  for (int i = 0; i < 100; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "97%04d", i);
    codes.push_back(code);
  }
  server.set_failure({.mode = sample::FailureMode::kUnsuccessful,
                      .target_prefix = "/mm/newCore/FundValuationLast?FCODES=970050"});
  server.hold();
  ReleaseWhenHeld release(server, 2);
  auto funds = fetch_valuations(
      codes, {.valuation = server.http_base(), .valuation_backup = backup.http_base()});
  EXPECT_TRUE(release.together());
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(backup.requests().size(), 1u);
  ASSERT_EQ(funds.size(), 100u);
  for (const auto& [code, fund] : funds) EXPECT_FALSE(fund.failed()) << code;
}

}  // namespace
