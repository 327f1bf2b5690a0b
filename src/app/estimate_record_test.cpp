// The estimate record as data: what a row's values add to it, the file's
// text and what a damaged text keeps, and the mean gap over the newest days.
#include "app/estimate_record.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk_literal.h"

namespace {

using namespace std::string_literals;

const std::string kHeader = "code\tday\testimate\ttime\tsource\tpublished\n";

// A row's values: an estimate of the value of `value_date`, or a published
// value of the day of `time`.
FundEstimate shown(EstimateSource source, double growth, const Text& time,
                   const Text& value_date = {}, bool closing = false) {
  return {.name = "n",
          .gztime = time,
          .source = source,
          .growth = growth,
          .value_date = value_date,
          .closing = closing};
}

// Dates from "2020-01-01" on, later for a larger `n`.
Text day_number(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2020 + n / 336, 1 + (n / 28) % 12, 1 + n % 28);
  return text;
}

// The closing time of `day`.
Text close_of(const Text& day) { return day + " 15:00"; }

TEST(EstimateRecord, ClosingEstimatesGoToTheValueTheyEstimate) {
  EstimateRecord record;
  const EstimateSource service = EstimateSource::kService, computed = EstimateSource::kComputed;
  // Before the close: no entry, whatever the source.
  EXPECT_FALSE(
      record_row_values(record, "990001", shown(service, 1.2, "2026-12-11 14:30", "2026-12-11")));
  EXPECT_TRUE(record.days("990001").empty());
  // The closing estimate, then a later one of the same value replacing it
  // (Hong Kong's parts closing at 16:10).
  EXPECT_TRUE(record_row_values(record, "990001",
                                shown(computed, 1.25, "2026-12-11 15:00", "2026-12-11", true)));
  EXPECT_FALSE(record_row_values(record, "990001",
                                 shown(computed, 1.25, "2026-12-11 15:00", "2026-12-11", true)));
  EXPECT_TRUE(record_row_values(record, "990001",
                                shown(computed, 1.3, "2026-12-11 16:10", "2026-12-11", true)));
  // The published value: the change of its date, beside the estimate.
  EXPECT_TRUE(
      record_row_values(record, "990001", shown(EstimateSource::kPublished, 1.1, "2026-12-11")));
  EXPECT_FALSE(
      record_row_values(record, "990001", shown(EstimateSource::kPublished, 1.1, "2026-12-11")));
  // A feeder priced at New York's close: its target's close of 12-14 is the
  // estimate of the value of 12-11.
  EXPECT_TRUE(record_row_values(record, "990026",
                                shown(service, -0.5, "2026-12-14 15:00", "2026-12-11", true)));
  const std::vector<RecordedDay> expected = {
      {.day = "2026-12-11",
       .estimate = 1.3,
       .estimate_time = "2026-12-11 16:10",
       .source = computed,
       .published = 1.1},
  };
  auto days = record.days("990001");
  EXPECT_EQ(std::vector<RecordedDay>(days.begin(), days.end()), expected);
  ASSERT_EQ(record.days("990026").size(), 1u);
  EXPECT_EQ(record.days("990026")[0].day, "2026-12-11");
  EXPECT_TRUE(is_closing_estimate(record.days("990026")[0]));

  // Nothing from a failed fetch, a row without a number, an estimate
  // without the date of its value, or a code the file cannot carry.
  Fetched<FundEstimate> failed =
      Fetched<FundEstimate>::failure(shown(service, 2.0, "2026-12-15 15:00", "2026-12-15", true));
  FundEstimate no_number = shown(service, 0, "2026-12-15 15:00", "2026-12-15", true);
  no_number.growth.reset();
  EXPECT_FALSE(record_row_values(record, "990001", failed));
  EXPECT_FALSE(record_row_values(record, "990001", no_number));
  EXPECT_FALSE(record_row_values(record, "990001", shown(service, 1, "15:00", "", true)));
  EXPECT_FALSE(record_row_values(record, "99 001",
                                 shown(service, 1, "2026-12-15 15:00", "2026-12-15", true)));
  EXPECT_FALSE(record.merge_estimate("990001", "2026-12-15", 1, "t", EstimateSource::kPublished));
  EXPECT_EQ(record.days("990001").size(), 1u);
  EXPECT_EQ(record.funds().size(), 2u);
}

// During the next day's session every answer still carries the last
// published change: it lands on its own date, not on the estimate's day.
TEST(EstimateRecord, ThePublishedChangeOfAnAnswerGoesToItsDate) {
  EstimateRecord record;
  FundEstimate morning = shown(EstimateSource::kComputed, 0.8, "2026-12-14 10:00", "2026-12-14");
  morning.pdate = "2026-12-11";
  morning.published_change = -0.42;
  EXPECT_TRUE(record_row_values(record, "990021", morning));
  EXPECT_FALSE(record_row_values(record, "990021", morning));
  const std::vector<RecordedDay> expected = {{.day = "2026-12-11", .published = -0.42}};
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
  EXPECT_EQ(days[1], (RecordedDay{.day = "2026-12-11",
                                  .estimate = 1,
                                  .estimate_time = "t",
                                  .source = EstimateSource::kService,
                                  .published = 1.5}));
}

// What earlier versions wrote reads on: with the source column, without it,
// or with the columns in another order under their header; an estimate of
// the old kind, not a closing one, stays in the file but counts for no line.
TEST(EstimateRecord, OlderRecordsReadOn) {
  const std::string lines[] = {
      kHeader + "990001\t2026-12-10\t1.0000\t2026-12-10 15:00\tservice\t0.9000\n" +
          "990001\t2026-12-11\t0.5000\t2026-12-11 10:00\tcomputed\t0.1000\n",
      "code\tday\testimate\ttime\tpublished\n"
      "990001\t2026-12-10\t1.0000\t2026-12-10 15:00\t0.9000\n"
      "990001\t2026-12-11\t0.5000\t2026-12-11 10:00\t0.1000\n",
      "code\tpublished\tday\ttime\testimate\n"
      "990001\t0.9000\t2026-12-10\t2026-12-10 15:00\t1.0000\n"
      "990001\t0.1000\t2026-12-11\t2026-12-11 10:00\t0.5000\n",
  };
  for (const std::string& text : lines) {
    SCOPED_TRACE(text);
    EstimateRecord record = read_estimate_record(text);
    auto days = record.days("990001");
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].estimate, 1.0);
    EXPECT_EQ(days[0].published, 0.9);
    EXPECT_EQ(days[1].estimate_time, "2026-12-11 10:00");
    EXPECT_TRUE(is_closing_estimate(days[0]));
    EXPECT_FALSE(is_closing_estimate(days[1]));
    EstimateDeviation deviation = estimate_deviation(record, "990001");
    EXPECT_EQ(deviation.days, 1);
    EXPECT_NEAR(deviation.mean, 0.1, 1e-9);
    // Written back in today's layout, and read again as the same record.
    EXPECT_EQ(read_estimate_record(estimate_record_text(record)), record);
  }
  // Without a source column, the estimate's source is unknown: written as
  // an empty field.
  EXPECT_NE(estimate_record_text(read_estimate_record(lines[1]))
                .find("990001\t2026-12-11\t0.5000\t2026-12-11 10:00\t\t0.1000\n"),
            std::string::npos);
  // A first line that names no code and day columns is no header but a
  // damaged line: the lines below read in today's layout.
  EXPECT_EQ(read_estimate_record("code\tdate\n990001\t2026-12-10\t1\tt\tservice\t1\n")
                .days("990001")
                .size(),
            1u);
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

TEST(EstimateRecord, MeanGapOverTheNewest20TradingDaysWithBoth) {
  EstimateRecord record;
  auto both = [&](int n, double estimate, double published, const char* time = " 15:00") {
    record.merge_estimate("990001", day_number(n), estimate, day_number(n) + time,
                          EstimateSource::kComputed);
    record.merge_published("990001", day_number(n), published);
  };
  // Days 0-5: a gap of 9 points, older than the newest 20 days with both.
  for (int n = 0; n < 6; ++n) both(n, 10, 1);
  // Days 6-25: gaps of 0.1 below and above, among them days that do not
  // count: an estimate only, a published change only, an estimate of 14:30.
  for (int n = 6; n < 26; ++n) both(n, n % 2 ? 1.0 : -1.0, n % 2 ? 0.9 : -0.9);
  record.merge_estimate("990001", day_number(30), 5, close_of(day_number(30)),
                        EstimateSource::kService);
  record.merge_published("990001", day_number(31), 5);
  both(32, 5, 0, " 14:30");
  // A closing estimate on a later day than its value (New York's close).
  both(33, 1.1, 1.0, "");
  record.merge_estimate("990001", day_number(33), 1.1, day_number(34) + " 05:00",
                        EstimateSource::kComputed);
  EstimateDeviation deviation = estimate_deviation(record, "990001");
  EXPECT_EQ(deviation.days, 20);  // day 33 and days 7-25
  EXPECT_NEAR(deviation.mean, 0.1, 1e-9);
  EXPECT_EQ(deviation_line(deviation), gbk("估值偏差:近20个交易日平均0.10个百分点"));

  EXPECT_EQ(deviation_line({.days = 3, .mean = 1.0 / 3}),
            gbk("估值偏差:近3个交易日平均0.33个百分点"));
  EXPECT_EQ(deviation_line({.days = 1, .mean = 12.5}),
            gbk("估值偏差:近1个交易日平均12.50个百分点"));
  EXPECT_EQ(deviation_line(estimate_deviation(record, "990002")), gbk("估值偏差:暂无记录"));
  record.merge_estimate("990002", "2026-12-11", 1, "2026-12-11 15:00", EstimateSource::kService);
  EXPECT_EQ(deviation_line(estimate_deviation(record, "990002")), gbk("估值偏差:暂无记录"));
}

}  // namespace
