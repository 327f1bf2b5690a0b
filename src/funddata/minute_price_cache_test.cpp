#include "funddata/minute_price_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/testing/local_servers.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

const std::string kReply =
    "{\"rc\":0,\"data\":{\"preClose\":10,\"trends\":[\"2026-05-08 09:30,10,10.2,1,1,1,1,1\"]}}";

class MinutePriceCacheTest : public testing::Test {
 protected:
  // 2026-05-08 10:00 China time.
  std::int64_t now_ = 1778205600;
  std::atomic<bool> failing_{false};
  LocalServer server_{[this](const ServedRequest&) {
    if (failing_) return Reply{.status = 500};
    return Reply{.body = kReply};
  }};
  Endpoints endpoints_{.quote_history = server_.url("")};
  MarketClock clock_{[this] { return now_; }};
  MinutePriceCache cache_;

  std::size_t requests() const { return server_.requests().size(); }
};

TEST_F(MinutePriceCacheTest, AsksAgainOnlyWhenAMinuteOld) {
  std::shared_ptr<const MinutePrices> first = cache_.get(endpoints_, clock_, "1.600000");
  ASSERT_NE(first, nullptr);
  now_ += 59;
  EXPECT_EQ(cache_.get(endpoints_, clock_, "1.600000"), first);
  EXPECT_EQ(requests(), 1u);
  ASSERT_NE(cache_.get(endpoints_, clock_, "0.000001"), nullptr);  // another secid: its own entry
  EXPECT_EQ(requests(), 2u);
  now_ += 1;
  std::shared_ptr<const MinutePrices> second = cache_.get(endpoints_, clock_, "1.600000");
  EXPECT_EQ(requests(), 3u);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->minutes.size(), 1u);  // still readable by whoever holds it
}

TEST_F(MinutePriceCacheTest, FailuresAreNotKept) {
  failing_ = true;
  EXPECT_EQ(cache_.get(endpoints_, clock_, "1.600000"), nullptr);
  EXPECT_EQ(cache_.get(endpoints_, clock_, "1.600000"), nullptr);
  EXPECT_EQ(requests(), 2u);
  failing_ = false;
  std::shared_ptr<const MinutePrices> kept = cache_.get(endpoints_, clock_, "1.600000");
  ASSERT_NE(kept, nullptr);
  // A failed renewal answers what the day has, and asks again next time.
  failing_ = true;
  now_ += 60;
  EXPECT_EQ(cache_.get(endpoints_, clock_, "1.600000"), kept);
  EXPECT_EQ(cache_.get(endpoints_, clock_, "1.600000"), kept);
  EXPECT_EQ(requests(), 5u);
}

TEST_F(MinutePriceCacheTest, ANewChinaDayStartsEmpty) {
  now_ = 1778255999;  // 2026-05-08 23:59:59 China time
  ASSERT_NE(cache_.get(endpoints_, clock_, "1.600000"), nullptr);
  now_ += 1;  // midnight in China, one second later
  failing_ = true;
  EXPECT_EQ(cache_.get(endpoints_, clock_, "1.600000"), nullptr);
  EXPECT_EQ(requests(), 2u);
}

}  // namespace
