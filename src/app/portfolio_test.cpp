// The holdings file's text form: what reads back, what is skipped.
#include "app/portfolio.h"

#include <gtest/gtest.h>

namespace {

const std::string kHeader = "code\tshares\tcost\talert_up\talert_down\n";

TEST(Portfolio, TextReadsBackAsTheSamePortfolio) {
  Portfolio portfolio;
  portfolio.daily_summary = true;
  ASSERT_TRUE(portfolio.set("161725", {.shares = 123456, .cost = 10234}));
  ASSERT_TRUE(portfolio.set("000001", {.alert_up = 250, .alert_down = 300}));
  ASSERT_TRUE(portfolio.set("110011", {.shares = 5, .alert_down = 1}));
  Text text = portfolio_text(portfolio);
  EXPECT_EQ(text, kHeader +
                      "#summary_1450\ton\n"
                      "000001\t\t\t2.50\t3.00\n"
                      "110011\t0.05\t\t\t0.01\n"
                      "161725\t1234.56\t1.0234\t\t\n");
  EXPECT_EQ(read_portfolio(text), portfolio);
  portfolio.daily_summary = false;
  EXPECT_EQ(read_portfolio(portfolio_text(portfolio)), portfolio);
}

TEST(Portfolio, SetChangesOnlyWhatDiffersAndAnEmptyEntryRemoves) {
  Portfolio portfolio;
  EXPECT_TRUE(portfolio.set("161725", {.shares = 100}));
  EXPECT_FALSE(portfolio.set("161725", {.shares = 100}));
  EXPECT_TRUE(portfolio.set("161725", {.shares = 100, .cost = 1}));
  EXPECT_EQ(portfolio.find("161725")->cost, 1);
  EXPECT_TRUE(portfolio.set("161725", {}));
  EXPECT_EQ(portfolio.find("161725"), nullptr);
  EXPECT_FALSE(portfolio.set("161725", {}));
  EXPECT_FALSE(portfolio.set("16 725", {.shares = 1}));  // no line could hold it
  EXPECT_TRUE(portfolio.entries.empty());
}

TEST(Portfolio, DamagedLinesAreSkippedAndTheGoodOnesKept) {
  const std::string damaged[] = {
      "",
      "161725",                  // nothing set
      "161725\t\t\t\t",          // nothing set
      "\t100",                   // no code
      "16172 5\t100",            // a blank in the code
      "12345678901234567\t100",  // code too long
      "161725\t-100",            // negative shares
      "161725\t100\t-1",         // negative cost
      "161725\t1,000",           // a separator
      "161725\t1e3",             // an exponent
      "161725\t100\tabc",        // a cost that is no number
      "161725\t100\t\t2%",       // a threshold with its percent sign
      "161725\t 100",            // a blank before the number
      std::string("161725\t1\0"
                  "00",
                  9),   // a zero byte
      "\xff\xfe\t100",  // binary bytes
  };
  for (const std::string& line : damaged) {
    Portfolio read = read_portfolio(kHeader + "000001\t10\n" + line + "\n110011\t20\t1.5\n");
    ASSERT_EQ(read.entries.size(), 2u) << line;
    EXPECT_EQ(read.find("000001")->shares, 1000) << line;
    EXPECT_EQ(read.find("110011")->cost, 15000) << line;
  }
}

TEST(Portfolio, ReadsWhatEditorsLeave) {
  // A byte-order mark, CR LF, no header, short lines, extra fields, a last
  // line without its line end, more decimals than kept (rounded), a later
  // line of the same fund replacing an earlier one.
  Portfolio read = read_portfolio(
      "\xEF\xBB\xBF"
      "000001\t1.005\r\n"
      "110011\t7\t\t\t\tnote\tmore\r\n"
      "000001\t2\t0.99999\n"
      "#summary_1450\ton\n"
      "161725\t3");
  EXPECT_TRUE(read.daily_summary);
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(read.find("000001")->shares, 200);
  EXPECT_EQ(read.find("000001")->cost, 10000);
  EXPECT_EQ(read.find("110011")->shares, 700);
  EXPECT_EQ(read.find("161725")->shares, 300);
  EXPECT_FALSE(read_portfolio("#summary_1450\toff\n").daily_summary);
  EXPECT_FALSE(read_portfolio("#summary_1450\tyes\n").daily_summary);
}

}  // namespace
