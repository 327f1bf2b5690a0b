// Today's profit of a held fund, the totals line and the overview lines.
#include "app/portfolio_profit.h"

#include <gtest/gtest.h>

#include "text/gbk_literal.h"

namespace {

FundEstimate estimate_row(Text gsz, Text dwjz, Text day = "2026-12-11") {
  return {.gsz = gsz, .gszzl = "", .dwjz = dwjz, .gztime = day + " 14:30"};
}

FundEstimate published_row(Text value, Text change, Text day = "2026-12-11") {
  return {.gsz = value,
          .gszzl = change,
          .dwjz = value,
          .gztime = day,
          .source = EstimateSource::kPublished};
}

TEST(HoldingDay, ProfitOfEstimateAndPublishedRowsRoundedToTheCent) {
  using Cents = std::optional<std::int64_t>;
  struct Case {
    const char* name;
    std::int64_t shares;
    FundEstimate values;
    Cents held, profit, base;
  } cases[] = {
      {"estimate", 123456, estimate_row("1.2500", "1.2345"), 152406, 1914, 152406},
      {"estimate, falling", 100000, estimate_row("0.9800", "1.0000"), 100000, -2000, 100000},
      {"half a cent up", 5000, estimate_row("1.0001", "1.0000"), 5000, 1, 5000},
      {"half a cent down", 5000, estimate_row("0.9999", "1.0000"), 5000, -1, 5000},
      {"computed counts as an estimate",
       100000,
       {.gsz = "1.1",
        .dwjz = "1",
        .gztime = "2026-12-11 14:30",
        .source = EstimateSource::kComputed},
       100000,
       10000,
       100000},
      // value x change / (100 + change): 1234.56 x 1.2345 x 0.52 / 100.52.
      {"published", 123456, published_row("1.2345", "0.52"), 152406, 788, 151618},
      {"published, falling", 100000, published_row("1.5000", "-2.50"), 150000, -3846, 153846},
      {"no estimate yet", 100000, estimate_row("", "1.0000"), 100000, {}, {}},
      {"no last value", 100000, estimate_row("1.0100", ""), {}, {}, {}},
      {"published without a change", 100000, published_row("1.0", ""), 100000, {}, {}},
      {"a change of -100% or less", 100000, published_row("1.0", "-100"), 100000, {}, {}},
      {"no shares", 0, estimate_row("1.5", "1.0"), 0, 0, 0},
  };
  for (const Case& c : cases) {
    HoldingDay day = holding_day(c.shares, c.values);
    EXPECT_EQ(day.held_value, c.held) << c.name;
    EXPECT_EQ(day.profit, c.profit) << c.name;
    EXPECT_EQ(day.base, c.base) << c.name;
    EXPECT_EQ(day.day, "2026-12-11") << c.name;
  }
}

TEST(HoldingDay, CellsArePlainNumbersAndEmptyWithoutShares) {
  const PortfolioEntry held{.shares = 123456};
  const PortfolioEntry alerts_only{.alert_up = 200};
  const FundEstimate falling = estimate_row("1.0000", "1.0100");
  EXPECT_EQ(shares_cell(&held), "1234.56");
  EXPECT_EQ(profit_cell(&held, falling), "-12.35");
  EXPECT_EQ(profit_cell(&held, estimate_row("", "1.0")), "");
  for (const PortfolioEntry* none : {static_cast<const PortfolioEntry*>(nullptr), &alerts_only}) {
    EXPECT_EQ(shares_cell(none), "");
    EXPECT_EQ(profit_cell(none, falling), "");
  }
}

TEST(PortfolioTotals, TodaysProfitCountsOnlyRowsOfToday) {
  PortfolioTotals totals;
  const Text today = "2026-12-11";
  totals.add(holding_day(123456, estimate_row("1.2500", "1.2345")), today);
  totals.add(holding_day(100000, published_row("1.5000", "-2.50")), today);
  // Yesterday's published value and estimate: held, but nothing today.
  totals.add(holding_day(10000, published_row("2.0000", "1.00", "2026-12-10")), today);
  totals.add(holding_day(10000, estimate_row("2.1000", "2.0000", "2026-12-10")), today);
  totals.add(holding_day(10000, estimate_row("", "")), today);  // nothing known
  // A feeder priced at New York's close, shown today: its estimate is of
  // yesterday's value, no profit of today.
  FundEstimate of_yesterday = estimate_row("2.1000", "2.0000");
  of_yesterday.value_date = "2026-12-10";
  totals.add(holding_day(10000, of_yesterday), today);
  EXPECT_EQ(totals.held_value, 152406 + 150000 + 20000 + 20000 + 20000);
  EXPECT_EQ(totals.profit, 1914 - 3846);
  EXPECT_EQ(totals.base, 152406 + 153846);
  EXPECT_EQ(profit_percent(totals), -63);  // -19.32 / 3062.52
  EXPECT_EQ(totals_line(totals), gbk("持有金额 3,624.06元  今日估算收益 -19.32元 (-0.63%)"));
}

TEST(PortfolioTotals, LineWithoutAnyProfitAndWithAGain) {
  EXPECT_EQ(totals_line({}), gbk("持有金额 0.00元  今日估算收益 0.00元 (0.00%)"));
  EXPECT_EQ(totals_line({.held_value = 1234567, .profit = 12345, .base = 1222222}),
            gbk("持有金额 12,345.67元  今日估算收益 +123.45元 (+1.01%)"));
}

TEST(HoldingOverview, HeldValueCostAndGainAgainstTheLastPublishedValue) {
  const FundEstimate row = estimate_row("1.2600", "1.2345");
  EXPECT_EQ(holding_overview({.shares = 100000, .cost = 11000}, row),
            gbk("持有份额:1,000.00份  持有金额:1,234.50元\r\n"
                "成本价:1.1000  持有收益:+134.50元(+12.23%)"));
  EXPECT_EQ(holding_overview({.shares = 100000, .cost = 13000}, row),
            gbk("持有份额:1,000.00份  持有金额:1,234.50元\r\n"
                "成本价:1.3000  持有收益:-65.50元(-5.04%)"));
  EXPECT_EQ(holding_overview({.shares = 100000}, row),
            gbk("持有份额:1,000.00份  持有金额:1,234.50元"));
  EXPECT_EQ(holding_overview({.shares = 100000, .cost = 0}, row),
            gbk("持有份额:1,000.00份  持有金额:1,234.50元\r\n"
                "成本价:0.0000  持有收益:+1,234.50元"));
  EXPECT_EQ(holding_overview({.shares = 100000, .cost = 11000}, estimate_row("", "")),
            gbk("持有份额:1,000.00份\r\n成本价:1.1000"));
  EXPECT_EQ(holding_overview({.alert_up = 100}, row), "");
}

}  // namespace
