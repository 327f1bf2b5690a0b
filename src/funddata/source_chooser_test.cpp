#include "funddata/source_chooser.h"

#include <gtest/gtest.h>

#include "platform/testing/local_servers.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

TEST(SourceChooser, EstimatesFollowTheOrderOfTheCodes) {
  LocalServer service([](const ServedRequest&) {
    return Reply{.body =
                     "{\"data\":[{\"FCODE\":\"C1\",\"SHORTNAME\":\"nC1\",\"GSZ\":1},"
                     "{\"FCODE\":\"C3\",\"SHORTNAME\":\"nC3\",\"GSZ\":3}],\"success\":true}"};
  });
  FundSession session{.endpoints = {.valuation = service.url("")}};
  std::vector<Fetched<FundEstimate>> estimates = fetch_estimates({"C3", "X", "C1", "C3"}, session);
  ASSERT_EQ(estimates.size(), 4u);
  EXPECT_EQ(estimates[0]->gsz, "3.0000");
  EXPECT_EQ(estimates[0]->name, "nC3");
  EXPECT_EQ(estimates[0]->source, EstimateSource::kService);
  EXPECT_EQ(estimates[1]->name, "");  // unknown to the service: no row values, no failure
  EXPECT_EQ(estimates[1]->gsz, "");
  EXPECT_FALSE(estimates[1].failed());
  EXPECT_EQ(estimates[2]->gsz, "1.0000");
  EXPECT_EQ(estimates[3]->gsz, "3.0000");
  EXPECT_FALSE(uses_per_fund_estimates({.valuation = service.url("")}));
  EXPECT_TRUE(uses_per_fund_estimates({.fund_estimate = "http://h", .valuation = "http://v"}));

  // Both hosts refuse: every code is a failure, for the rows to keep what they show.
  LocalServer refusing([](const ServedRequest&) { return Reply{.status = 503}; });
  FundSession failing{
      .endpoints = {.valuation = refusing.url(""), .valuation_backup = refusing.url("")}};
  for (const Fetched<FundEstimate>& estimate : fetch_estimates({"C1", "C3"}, failing)) {
    EXPECT_TRUE(estimate.failed());
  }
}

}  // namespace
