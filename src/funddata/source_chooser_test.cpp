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
                     "{\"data\":[{\"FCODE\":\"C1\",\"SHORTNAME\":\"nC1\",\"GSZ\":1,"
                     "\"GZTIME\":\"2026-12-11 14:30\",\"PDATE\":\"2026-12-10\"},"
                     "{\"FCODE\":\"C3\",\"SHORTNAME\":\"nC3\",\"GSZ\":3,"
                     "\"GZTIME\":\"2026-12-11 15:00\",\"PDATE\":\"2026-12-10\"}],"
                     "\"success\":true}"};
  });
  FundSession session{.endpoints = {.valuation = service.url("")}};
  std::vector<Fetched<FundEstimate>> estimates = fetch_estimates({"C3", "X", "C1", "C3"}, session);
  ASSERT_EQ(estimates.size(), 4u);
  EXPECT_EQ(estimates[0]->gsz, "3.0000");
  EXPECT_EQ(estimates[0]->name, "nC3");
  EXPECT_EQ(estimates[0]->source, EstimateSource::kService);
  EXPECT_EQ(estimates[0]->value_date, "2026-12-11");
  EXPECT_TRUE(estimates[0]->closing);  // made at the close
  EXPECT_FALSE(estimates[2]->closing);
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

// A fund whose value is a session behind the others' gets no one-day
// estimate; after a holiday nobody is behind.
TEST(SourceChooser, AFundBehindTheOthersIsKnownByTheirValues) {
  auto reply = [](const char* behind_date, const char* date, const char* estimate_time) {
    return Text("{\"data\":[{\"FCODE\":\"C1\",\"SHORTNAME\":\"n1\",\"GSZ\":1,\"GZTIME\":\"") +
           estimate_time + "\",\"PDATE\":\"" + date +
           "\"},{\"FCODE\":\"C2\",\"SHORTNAME\":\"n2\",\"GSZ\":2,\"NAV\":1.9,"
           "\"NAVCHGRT\":0.5,\"GZTIME\":\"" +
           estimate_time + "\",\"PDATE\":\"" + behind_date + "\"}],\"success\":true}";
  };
  struct Case {
    const char* what;
    Text body;
    EstimateSource second;
  } cases[] = {
      {"C2's value is of 12-09, C1's of 12-10",
       reply("2026-12-09", "2026-12-10", "2026-12-11 14:30"), EstimateSource::kPublished},
      {"the first session after a holiday", reply("2026-09-30", "2026-09-30", "2026-10-08 14:30"),
       EstimateSource::kService},
  };
  for (const Case& c : cases) {
    LocalServer service([&](const ServedRequest&) { return Reply{.body = c.body}; });
    FundSession session{.endpoints = {.valuation = service.url("")}};
    std::vector<Fetched<FundEstimate>> estimates = fetch_estimates({"C1", "C2"}, session);
    ASSERT_EQ(estimates.size(), 2u) << c.what;
    EXPECT_EQ(estimates[0]->source, EstimateSource::kService) << c.what;
    EXPECT_EQ(estimates[1]->source, c.second) << c.what;
  }
}

// A service estimate is shown while it is of the fund's next value.
TEST(SourceChooser, AServiceEstimateIsCurrentUntilItsValueIsOut) {
  constexpr long long kMorning = 1796947200;    // 2026-12-11 08:00 in China
  constexpr long long kAfternoon = 1796970600;  // 2026-12-11 14:30 in China
  struct Case {
    const char* what;
    FundValuation fund;
    long long now;
    std::optional<Text> value_date;
  } cases[] = {
      {"after the published value",
       {.gsz = "1.0", .gztime = "2026-12-11 14:30", .pdate = "2026-12-10"},
       kAfternoon,
       "2026-12-11"},
      {"the value of its day is out",
       {.gsz = "1.0", .gztime = "2026-12-11 15:00", .pdate = "2026-12-11"},
       kAfternoon,
       std::nullopt},
      {"the value is two sessions behind (another fund's value of 12-10 seen)",
       {.gszzl = "1.0", .gztime = "2026-12-11 14:30", .pdate = "2026-12-09"},
       kAfternoon,
       std::nullopt},
      {"the first session after a holiday: nobody has a later value",
       {.gszzl = "1.0", .gztime = "2026-10-08 14:30", .pdate = "2026-09-30"},
       kAfternoon,
       "2026-10-08"},
      {"Monday after Friday's value",
       {.gsz = "1.0", .gztime = "2026-12-14 10:00", .pdate = "2026-12-11"},
       kAfternoon,
       "2026-12-14"},
      {"no estimate",
       {.gztime = "2026-12-11 14:30", .pdate = "2026-12-10"},
       kAfternoon,
       std::nullopt},
      {"no time", {.gsz = "1.0", .pdate = "2026-12-10"}, kAfternoon, std::nullopt},
      {"no PDATE, in today's session",
       {.gsz = "1.0", .gztime = "2026-12-11 14:30"},
       kAfternoon,
       "2026-12-11"},
      {"no PDATE, before today's session",
       {.gsz = "1.0", .gztime = "2026-12-10 15:00"},
       kMorning,
       std::nullopt},
      {"no PDATE, yesterday's estimate",
       {.gsz = "1.0", .gztime = "2026-12-10 14:30"},
       kAfternoon,
       std::nullopt},
      {"no PDATE, a time outside the session",
       {.gsz = "1.0", .gztime = "2026-12-11 15:30"},
       kAfternoon,
       std::nullopt},
      {"a PDATE that is no date",
       {.gsz = "1.0", .gztime = "2026-12-11 14:30", .pdate = "2026-13-01"},
       kAfternoon,
       "2026-12-11"},
  };
  SeenSessions seen;
  for (const char* day : {"2026-09-29", "2026-09-30", "2026-12-09", "2026-12-10"}) seen.note(day);
  for (const Case& c : cases)
    EXPECT_EQ(current_service_estimate(c.fund, c.now, seen), c.value_date) << c.what;
}

}  // namespace
