// The estimate record as data: what a row's values add to it, the file's
// text and what a damaged text keeps, and the mean gap over the newest days.
#include "app/estimate_record.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk_literal.h"

namespace {

using namespace std::string_literals;

const std::string kHeader = "code\tday\testimate\ttime\tsource\tpublished\n";

FundEstimate shown(EstimateSource source, double growth, const Text& time) {
  return {.name = "n", .gztime = time, .source = source, .growth = growth};
}

// Dates from "2020-01-01" on, later for a larger `n`.
Text day_number(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2020 + n / 336, 1 + (n / 28) % 12, 1 + n % 28);
  return text;
}

TEST(EstimateRecord, RowValuesGoToTheDayOfTheirTimeAndOnlyChangesCount) {
  EstimateRecord record;
  // A service estimate: the estimate of its time's day.
  EXPECT_TRUE(record_row_values(record, "990001",
                                shown(EstimateSource::kService, 1.25, "2026-12-11 14:30")));
  EXPECT_FALSE(record_row_values(record, "990001",
                                 shown(EstimateSource::kService, 1.25, "2026-12-11 14:30")));
  // A later one for the same day replaces it, whatever its source.
  EXPECT_TRUE(record_row_values(record, "990001",
                                shown(EstimateSource::kComputed, 1.3, "2026-12-11 14:35")));
  // The published value: the change of its date, beside the estimate.
  EXPECT_TRUE(
      record_row_values(record, "990001", shown(EstimateSource::kPublished, 1.1, "2026-12-11")));
  EXPECT_FALSE(
      record_row_values(record, "990001", shown(EstimateSource::kPublished, 1.1, "2026-12-11")));
  // The next morning, before an estimate: yesterday's published value again.
  EXPECT_TRUE(record_row_values(record, "990001",
                                shown(EstimateSource::kService, -0.5, "2026-12-14 09:35")));
  const std::vector<RecordedDay> expected = {
      {.day = "2026-12-11",
       .estimate = 1.3,
       .estimate_time = "2026-12-11 14:35",
       .source = EstimateSource::kComputed,
       .published = 1.1},
      {.day = "2026-12-14", .estimate = -0.5, .estimate_time = "2026-12-14 09:35"},
  };
  auto days = record.days("990001");
  EXPECT_EQ(std::vector<RecordedDay>(days.begin(), days.end()), expected);

  // Nothing from a failed fetch, a row without a number, a time without a
  // date, or a code the file cannot carry.
  Fetched<FundEstimate> failed =
      Fetched<FundEstimate>::failure(shown(EstimateSource::kService, 2.0, "2026-12-15 10:00"));
  FundEstimate no_number = shown(EstimateSource::kService, 0, "2026-12-15 10:00");
  no_number.growth.reset();
  EXPECT_FALSE(record_row_values(record, "990001", failed));
  EXPECT_FALSE(record_row_values(record, "990001", no_number));
  EXPECT_FALSE(record_row_values(record, "990001", shown(EstimateSource::kService, 1, "14:30")));
  EXPECT_FALSE(
      record_row_values(record, "99 001", shown(EstimateSource::kService, 1, "2026-12-15 10:00")));
  EXPECT_FALSE(record.merge_estimate("990001", "2026-12-15", 1, "t", EstimateSource::kPublished));
  EXPECT_EQ(record.days("990001").size(), 2u);
  EXPECT_EQ(record.funds().size(), 1u);
}

// During the next day's session every answer still carries the last
// published change: it lands on its own date, not on the estimate's day.
TEST(EstimateRecord, ThePublishedChangeOfAnAnswerGoesToItsDate) {
  EstimateRecord record;
  FundEstimate morning = shown(EstimateSource::kComputed, 0.8, "2026-12-14 10:00");
  morning.pdate = "2026-12-11";
  morning.published_change = -0.42;
  EXPECT_TRUE(record_row_values(record, "990021", morning));
  EXPECT_FALSE(record_row_values(record, "990021", morning));
  const std::vector<RecordedDay> expected = {
      {.day = "2026-12-11", .published = -0.42},
      {.day = "2026-12-14",
       .estimate = 0.8,
       .estimate_time = "2026-12-14 10:00",
       .source = EstimateSource::kComputed},
  };
  auto days = record.days("990021");
  EXPECT_EQ(std::vector<RecordedDay>(days.begin(), days.end()), expected);
}

TEST(EstimateRecord, KeepsTheNewest250DaysOfEachFund) {
  EstimateRecord record;
  for (int n = 300; n >= 0; --n) {  // newest first: each older day goes in front
    record.merge_estimate("990001", day_number(n), n, "t", EstimateSource::kService);
  }
  record.merge_published("990002", "2026-01-01", 1);
  auto days = record.days("990001");
  ASSERT_EQ(days.size(), 250u);
  EXPECT_EQ(days.front().day, day_number(51));
  EXPECT_EQ(days.back().day, day_number(300));
  EXPECT_EQ(record.days("990002").size(), 1u);
  // A day older than all 250 is not kept; a newer one pushes the oldest out.
  EXPECT_FALSE(record.merge_published("990001", day_number(10), 1));
  EXPECT_TRUE(record.merge_published("990001", day_number(301), 1));
  EXPECT_EQ(record.days("990001").front().day, day_number(52));
  EXPECT_EQ(record.days("990001").size(), 250u);
}

TEST(EstimateRecord, TextReadsBackAsTheSameRecord) {
  EstimateRecord record;
  record.merge_estimate("990002", "2026-12-11", -0.52, "2026-12-11 14:30",
                        EstimateSource::kService);
  record.merge_published("990002", "2026-12-11", -0.4871);
  record.merge_estimate("990001", "2026-12-11", 1.23456, "2026-12-11 14:30 ",
                        EstimateSource::kComputed);
  record.merge_published("990001", "2026-12-10", 0.3);
  const Text text = estimate_record_text(record);
  EXPECT_EQ(text, kHeader +
                      "990001\t2026-12-10\t\t\t\t0.3000\n"
                      "990001\t2026-12-11\t1.2346\t2026-12-11 14:30 \tcomputed\t\n"
                      "990002\t2026-12-11\t-0.5200\t2026-12-11 14:30\tservice\t-0.4871\n");
  EstimateRecord read = read_estimate_record(text);
  EXPECT_EQ(read, record);
  EXPECT_EQ(estimate_record_text(read), text);
  // The same values merged again change nothing after the round trip.
  EXPECT_FALSE(read.merge_estimate("990001", "2026-12-11", 1.23456, "2026-12-11 14:30 ",
                                   EstimateSource::kComputed));
  EXPECT_EQ(read_estimate_record(estimate_record_text(EstimateRecord())), EstimateRecord());
}

TEST(EstimateRecord, DamagedLinesAreSkippedAndGoodOnesKept) {
  const std::string good1 = "990001\t2026-12-10\t1.0000\t2026-12-10 15:00\tservice\t0.9000\n";
  const std::string good2 = "990001\t2026-12-11\t-2.5\t2026-12-11 10:00\tcomputed\t\n";
  const std::string bad[] = {
      "990001\t2026-12-09\t1.0\t2026-12-09 15:00\tservice\n",  // five fields
      "990001\t2026-12-09\n",                                  // two
      "\n",                                                    // empty
      "990001\t2026-13-09\t1.0\tt\tservice\t\n",               // month 13
      "990001\t2026/12/09\t1.0\tt\tservice\t\n",               // not a date
      "990001\t2026-12-09\tabc\tt\tservice\t\n",               // not a number
      "990001\t2026-12-09\t1.0x\tt\tservice\t\n",              // trailing junk
      "990001\t2026-12-09\tnan\tt\tservice\t\n",               // not finite
      "990001\t2026-12-09\t1e400\tt\tservice\t\n",             // out of range
      "990001\t2026-12-09\t99999\tt\tservice\t\n",             // beyond 10000 %
      "990001\t2026-12-09\t1.0\tt\tguessed\t\n",               // unknown source
      "990001\t2026-12-09\t\tt\tservice\t1.0\n",               // time without estimate
      "990001\t2026-12-09\t\t\t\t\n",                          // neither number
      "990001\t2026-12-09\t1.0\tt\tservice\t+1\n",             // signed with +
      "99\xff\xfe\x01\t2026-12-09\t1.0\tt\tservice\t\n",       // binary code
      "990001\t2026-12-09\t1.0\t\x80\x81\tservice\t\n",        // binary time
      "9900019900019900019\t2026-12-09\t1.0\tt\tservice\t\n",  // code too long
      "990001\t2026-12-09\t1.0\tt\tser\0vice\t\n"s,            // zero byte
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(testing::PrintToString(line));
    EstimateRecord record = read_estimate_record(kHeader + good1 + line + good2);
    auto days = record.days("990001");
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].day, "2026-12-10");
    EXPECT_EQ(days[0].published, 0.9);
    EXPECT_EQ(days[1].estimate, -2.5);
    EXPECT_EQ(days[1].source, EstimateSource::kComputed);
  }
  // A file cut short: its last line, without LF, may have lost digits.
  EXPECT_EQ(read_estimate_record(kHeader + good1 + good2.substr(0, good2.size() - 1))
                .days("990001")
                .size(),
            1u);
  // CR LF line ends, extra fields, a missing header, lines out of order and
  // a later line for the same day filling the earlier one.
  EstimateRecord record = read_estimate_record(
      "990001\t2026-12-11\t1\tt\tservice\t\textra\r\n"
      "990001\t2026-12-10\t\t\t\t0.5\r\n"
      "990001\t2026-12-11\t\t\t\t1.5\r\n");
  auto days = record.days("990001");
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0], (RecordedDay{.day = "2026-12-10", .published = 0.5}));
  EXPECT_EQ(
      days[1],
      (RecordedDay{.day = "2026-12-11", .estimate = 1, .estimate_time = "t", .published = 1.5}));
}

TEST(EstimateRecord, LongFileKeepsThe250NewestDaysPerFund) {
  std::string text = kHeader;
  for (int repeat = 0; repeat < 3; ++repeat) {
    for (int n = 0; n < 400; ++n) {
      text += "990001\t" + day_number(n) + "\t\t\t\t" + std::to_string(repeat) + "\n";
    }
  }
  EstimateRecord record = read_estimate_record(text);
  auto days = record.days("990001");
  ASSERT_EQ(days.size(), 250u);
  EXPECT_EQ(days.front().day, day_number(150));
  EXPECT_EQ(days.back().day, day_number(399));
  EXPECT_EQ(days.back().published, 2.0);  // the last line of the day
}

TEST(EstimateRecord, MeanGapOverTheNewest20DaysWithBothNumbers) {
  EstimateRecord record;
  // Days 0-5: a gap of 9 points, outside the newest 20.
  for (int n = 0; n < 6; ++n) {
    record.merge_estimate("990001", day_number(n), 10, "t", EstimateSource::kService);
    record.merge_published("990001", day_number(n), 1);
  }
  // Days 6-7 an estimate only, day 8 a published change only.
  record.merge_estimate("990001", day_number(6), 5, "t", EstimateSource::kService);
  record.merge_estimate("990001", day_number(7), 5, "t", EstimateSource::kService);
  record.merge_published("990001", day_number(8), 5);
  // Days 9-25: gaps of 0.1 below and above.
  for (int n = 9; n < 26; ++n) {
    record.merge_estimate("990001", day_number(n), n % 2 ? 1.0 : -1.0, "t",
                          EstimateSource::kComputed);
    record.merge_published("990001", day_number(n), n % 2 ? 0.9 : -0.9);
  }
  EstimateDeviation deviation = estimate_deviation(record, "990001");
  EXPECT_EQ(deviation.days, 17);
  EXPECT_NEAR(deviation.mean, 0.1, 1e-9);
  EXPECT_EQ(deviation_line(deviation), gbk("估值偏差:近17日平均0.10个百分点"));

  EXPECT_EQ(deviation_line({.days = 3, .mean = 1.0 / 3}), gbk("估值偏差:近3日平均0.33个百分点"));
  EXPECT_EQ(deviation_line({.days = 1, .mean = 12.5}), gbk("估值偏差:近1日平均12.50个百分点"));
  EXPECT_EQ(deviation_line(estimate_deviation(record, "990002")), gbk("估值偏差:暂无记录"));
  record.merge_estimate("990002", "2026-12-11", 1, "t", EstimateSource::kService);
  EXPECT_EQ(deviation_line(estimate_deviation(record, "990002")), gbk("估值偏差:暂无记录"));
}

}  // namespace
