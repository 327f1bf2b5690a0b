#include "funddata/per_fund_service.h"

#include <gtest/gtest.h>

namespace {

TEST(EstimateUrl, CodeGoesInUnescapedWithTheConstantRt) {
  EXPECT_EQ(estimate_url("http://h:8", "990001"), "http://h:8/js/990001.js?rt=0305457217284");
  EXPECT_EQ(estimate_url("http://h", "a b%2F"), "http://h/js/a b%2F.js?rt=0305457217284");
}

}  // namespace
