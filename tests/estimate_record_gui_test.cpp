// The estimate record through the window of the default build: what adds,
// refreshes and imports record and when the file is written, a record that
// outlives a restart or a damaged file, the overview's line; and an import
// whose first batch fails on both hosts.
#include <optional>

#include "fund_window_fixture.h"
#include "platform/testing/wait_probe.h"

namespace {

using namespace std::string_literals;
using platform::probe::MouseButton;

const std::string kRecordPath = "/opt/fundwatch/fundwatch-estimates.tsv";
const std::string kListPath = "/opt/fundwatch/gzlist.txt";
const std::string kHeader = "code\tday\testimate\ttime\tsource\tpublished\n";
const std::string kValuationPath = "/mm/newCore/FundValuationLast";

class EstimateRecordTest : public FundWindowTest {
 protected:
  EstimateRecordTest() { valuation_build = true; }

  // A second window on the same files: the program started again.
  void restart() {
    again.emplace();
    wire_events(*again, endpoints);
    again->window.show();
  }

  void click_fund(MainWindow& window, int row) {
    platform::Rect cell = platform::probe::cell_rect(window.超级列表框1, row, 1);
    platform::probe::click_list(window.超级列表框1, cell.left + cell.width / 2,
                                cell.top + cell.height / 2, MouseButton::kLeft);
  }

  std::optional<MainWindow> again;
};

TEST_F(EstimateRecordTest, AddsAndRefreshesRecordWhatTheRowsShowAndWriteOnlyChanges) {
  // A service estimate of 14:30 is no closing estimate: no entry for 12-11,
  // only the published change of 2026-12-10 that the same answer carries.
  add("990001");
  EXPECT_EQ(files.files[kRecordPath], kHeader + "990001\t2026-12-10\t\t\t\t0.3000\n");
  add("990007");  // settled: the published change of 2026-12-11, 0.45
  add("990024");  // no estimate: its last published change, of 2026-12-10
  // The mainland's quotes at their close: 990021's computed estimate of
  // 12-11 closes the day; Hong Kong's quotes, of 14:30, count with it.
  ASSERT_TRUE(server.set_quote_stamp(sample::SampleMarket::kMainland, "2026-12-11 15:00"));
  add("990021");
  const Text written = files.files[kRecordPath];
  EXPECT_NE(written.find("990007\t2026-12-11\t\t\t\t0.4500\n"), Text::npos) << written;
  EXPECT_NE(written.find("990024\t2026-12-10\t\t\t\t0.0200\n"), Text::npos) << written;
  // Column 3 of the computed row is what was recorded, with its own time.
  Text computed_growth = rows()[0][3];
  computed_growth.pop_back();  // "%"
  std::size_t start = written.find("990021\t2026-12-11\t" + computed_growth);
  ASSERT_NE(start, Text::npos) << written;
  Text line = written.substr(start, written.find('\n', start) + 1 - start);
  EXPECT_TRUE(line.ends_with("\t2026-12-11 15:00\tcomputed\t\n")) << line;

  // Refreshes and an add of a listed fund that change nothing write nothing.
  int replacements = files.replacements;
  w.按钮4.click();
  w.按钮4.click();
  add("990001");
  EXPECT_EQ(files.replacements, replacements);
  EXPECT_EQ(files.files[kRecordPath], written);
  EXPECT_EQ(files.files.count(kListPath), 0u);
}

// An estimate seen during the day, the program closed, and the published
// change seen after a restart: both end up in one day, and the overview of
// the fund shows the mean gap over its newest 20 days with both numbers.
TEST_F(EstimateRecordTest, RecordOutlivesARestartAndFeedsTheOverviewLine) {
  std::string seeded = kHeader;
  auto day = [](int n) {
    char text[40];
    std::snprintf(text, sizeof text, "2026-11-%02d", n);
    return std::string(text);
  };
  // Days 1-4: a gap of 9 points, outside the newest 20 once 12-11 is in.
  for (int n = 1; n <= 4; ++n) {
    seeded += "990007\t" + day(n) + "\t10.0000\t" + day(n) + " 15:00\tservice\t1.0000\n";
  }
  // Days 5-6 an estimate only, day 7 a published change only, days 8-9 an
  // estimate before the close (the kind earlier versions kept): no trading
  // day of the line.
  seeded += "990007\t" + day(5) + "\t1.0000\t" + day(5) + " 15:00\tservice\t\n";
  seeded += "990007\t" + day(6) + "\t1.0000\t" + day(6) + " 15:00\tcomputed\t\n";
  seeded += "990007\t" + day(7) + "\t\t\t\t1.0000\n";
  seeded += "990007\t" + day(8) + "\t9.0000\t" + day(8) + " 10:00\tservice\t1.0000\n";
  seeded += "990007\t" + day(9) + "\t9.0000\t" + day(9) + " 14:59\tservice\t1.0000\n";
  // Days 10-28: gaps of 0.1.
  for (int n = 10; n <= 28; ++n) {
    seeded += "990007\t" + day(n) + "\t1.0000\t" + day(n) + " 15:00\tservice\t0.9000\n";
  }
  // The estimate of 2026-12-11 shown before the net value was out.
  seeded += "990007\t2026-12-11\t0.9100\t2026-12-11 15:00\tservice\t\n";
  files.files[kRecordPath] = seeded;
  restart();

  again->编辑框1.set_text("990007");
  again->按钮2.click();
  const Text after = files.files[kRecordPath];
  EXPECT_NE(after.find("990007\t2026-12-11\t0.9100\t2026-12-11 15:00\tservice\t0.4500\n"),
            Text::npos)
      << after;
  EXPECT_NE(after.find("990007\t2026-11-08\t9.0000\t2026-11-08 10:00\tservice\t1.0000\n"),
            Text::npos);

  // 20 trading days: 19 gaps of 0.10 and 0.46 on 12-11; mean 2.36 / 20 = 0.118.
  click_fund(*again, 0);
  EXPECT_EQ(again->标签3.text(), gbk("示例收盘指数\r\n\r\n成立于2013-03-03\r\n\r\n规模:") +
                                     gbk(sample::find_fund("990007")->asset_size) +
                                     gbk("\r\n\r\n基金经理:") +
                                     gbk(sample::find_fund("990007")->manager) +
                                     gbk("\r\n\r\n估值偏差:近20个交易日平均0.12个百分点\r\n\r\n"));

  // A fund without a day of both numbers.
  again->编辑框1.set_text("990001");
  again->按钮2.click();
  click_fund(*again, 0);
  Text overview = again->标签3.text();
  EXPECT_TRUE(overview.ends_with(gbk("基金经理:") + gbk(sample::find_fund("990001")->manager) +
                                 gbk("\r\n\r\n估值偏差:暂无记录\r\n\r\n")))
      << overview;
}

TEST_F(EstimateRecordTest, DamagedRecordKeepsItsGoodLinesAndTheProgramWorking) {
  const std::string good = "990001\t2026-12-10\t1.1000\t2026-12-10 15:00\tservice\t0.9000\n";
  std::string damaged = kHeader + "\x89PNG\r\n\x1a\n\0\0\xff\xfe\n"s + good +
                        "990001\t2026-12-09\tlots\tt\tservice\t\n" + "990001\t2026\n";
  damaged += std::string(20 << 20, '\x01') + "\n";  // 20 MB of one binary line
  damaged += "990001\t2026-12-11\t1.2";             // cut short
  files.files[kRecordPath] = damaged;
  files.files[kListPath] = "990001\r\n";
  restart();
  again->按钮1.click();
  EXPECT_EQ(files.files[kListPath], "990001\r\n");
  // The service's published change of 2026-12-10 (0.30) replaces the one
  // the file held.
  EXPECT_EQ(files.files[kRecordPath],
            kHeader + "990001\t2026-12-10\t1.1000\t2026-12-10 15:00\tservice\t0.3000\n");
  click_fund(*again, 0);
  EXPECT_TRUE(again->标签3.text().ends_with(gbk("估值偏差:近1个交易日平均0.80个百分点\r\n\r\n")))
      << again->标签3.text();
}

TEST_F(EstimateRecordTest, RecordThatCannotBeWrittenIsToldOnceAndTriedAgain) {
  files.failing_paths = {kRecordPath};
  add("990001");
  add("990003");
  w.按钮4.click();
  EXPECT_EQ(notices(), std::vector<Text>{gbk("保存估值记录失败！")});
  EXPECT_EQ(codes(), (std::vector<Text>{"990003", "990001"}));
  EXPECT_EQ(files.files.count(kRecordPath), 0u);
  // Once the file can be written, the next refresh writes all of it.
  files.failing_paths.clear();
  w.按钮4.click();
  EXPECT_EQ(files.files[kRecordPath],
            kHeader + "990001\t2026-12-10\t\t\t\t0.3000\n" + "990003\t2026-12-10\t\t\t\t0.3000\n");
  EXPECT_EQ(notices().size(), 1u);
}

// A day seen only at 14:30 (the program closed before the close) leaves no
// estimate; a day seen at the mainland's 15:00 close leaves its closing
// estimate. Once the day's value is out, the line counts the second day only.
TEST_F(EstimateRecordTest, TheLineCountsClosingEstimatesOfTradingDays) {
  auto line_of = [&](const char* code) {
    click_fund(w, list_find_row(w.超级列表框1, code));
    Text overview = w.标签3.text();
    return overview.substr(overview.rfind(gbk("估值偏差")));
  };
  add("990022");  // computed at 14:30
  ASSERT_TRUE(server.set_quote_stamp(sample::SampleMarket::kMainland, "2026-12-11 15:00"));
  add("990021");  // computed at 15:00 (its Hong Kong part at 14:30)
  EXPECT_EQ(rows()[0][5], "2026-12-11 15:00" + gbk(" 算"));
  EXPECT_EQ(files.files[kRecordPath].find("990022\t2026-12-11"), Text::npos);
  EXPECT_NE(
      files.files[kRecordPath].find("990021\t2026-12-11\t1.6516\t2026-12-11 15:00\tcomputed\t\n"),
      Text::npos)
      << files.files[kRecordPath];

  // The evening: 12-11's values are out (0.30 for both).
  server.set_published_day("2026-12-11");
  w.按钮4.click();
  EXPECT_EQ(rows()[0][5], "2026-12-11" + gbk(" 净"));
  EXPECT_EQ(line_of("990022"), gbk("估值偏差:暂无记录\r\n\r\n"));
  // |1.6516 - 0.30|
  EXPECT_EQ(line_of("990021"), gbk("估值偏差:近1个交易日平均1.35个百分点\r\n\r\n"));
}

// A record that exists but cannot be read is left as it is for the run,
// which records nothing and says so once; the next run reads it again.
TEST_F(EstimateRecordTest, AnUnreadableRecordIsLeftAsItWas) {
  const std::string kept =
      kHeader + "990001\t2026-12-09\t1.0000\t2026-12-09 15:00\tservice\t0.9000\n";
  files.files[kRecordPath] = kept;
  files.failing_reads = {kRecordPath};
  restart();
  const Text told = gbk("读取估值记录失败！这次运行不记录估值，记录文件保持原样。");
  EXPECT_EQ(notices(), std::vector<Text>{told});
  again->编辑框1.set_text("990007");
  again->按钮2.click();
  again->按钮4.click();
  again->按钮4.click();
  EXPECT_EQ(files.files[kRecordPath], kept);
  EXPECT_EQ(notices(), std::vector<Text>{told});
  EXPECT_EQ(list_row_count(again->超级列表框1), 1);

  files.failing_reads.clear();
  again.reset();
  restart();
  again->编辑框1.set_text("990001");
  again->按钮2.click();
  EXPECT_EQ(files.files[kRecordPath], kept + "990001\t2026-12-10\t\t\t\t0.3000\n");
}

// A writable list in a folder that takes no new file: the record lives in
// the data folder beside the list's backups, is read back from there and
// written there, without a box.
TEST_F(EstimateRecordTest, TheRecordLivesInTheDataFolderWhereTheListsFolderTakesNoFile) {
  const std::string data_record = "/home/fund/.local/share/fundwatch/fundwatch-estimates.tsv";
  files.read_only.insert("/opt/fundwatch");
  files.files[kListPath] = "990007\r\n";
  files.files[data_record] = kHeader + "990007\t2026-12-11\t0.9100\t2026-12-11 15:00\tservice\t\n";
  restart();
  again->按钮1.click();
  EXPECT_EQ(files.files[data_record],
            kHeader + "990007\t2026-12-11\t0.9100\t2026-12-11 15:00\tservice\t0.4500\n");
  EXPECT_EQ(files.files.count(kRecordPath), 0u);
  EXPECT_TRUE(notices().empty());
  click_fund(*again, 0);
  EXPECT_TRUE(again->标签3.text().ends_with(gbk("估值偏差:近1个交易日平均0.46个百分点\r\n\r\n")))
      << again->标签3.text();
}

// The window closed while a refresh waits for its quotes: the wait ends at
// once, the rows answered before it are recorded and the record written;
// the list is not saved.
TEST_F(EstimateRecordTest, ACloseDuringAWaitKeepsTheRecordsEntriesSoFar) {
  add("990007");
  add("990021");
  server.set_published_day("2026-12-14");  // 990007's value of 12-14 is out
  server.hold(sample::kEstimateQuotePrefix);
  platform::probe::run_after(200, [&] { platform::probe::request_window_close(w.window); });
  w.按钮4.click();
  EXPECT_NE(files.files[kRecordPath].find("990007\t2026-12-14\t\t\t\t0.4500\n"), Text::npos)
      << files.files[kRecordPath];
  EXPECT_EQ(files.files.count(kListPath), 0u);
  server.release();
}

// 60 codes; the first batch of 50 fails on both hosts. Every code is listed,
// one box counts the unanswered ones, the next refresh fills them.
TEST_F(EstimateRecordTest, ImportListsCodesWhoseBatchFailedAndRefreshFillsThem) {
  std::vector<Text> codes_in_file;
  std::string file;
  for (int i = 0; i < 60; ++i) {
    codes_in_file.push_back("970" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
    file += codes_in_file.back() + "\r\n";
  }
  files.files[kListPath] = file;
  const sample::Failure first_batch = {.mode = sample::FailureMode::kStatus500,
                                       .target_prefix = kValuationPath + "?FCODES=970000,"};
  server.set_failure(first_batch);
  backup.set_failure(first_batch);
  w.按钮1.click();
  EXPECT_EQ(notices(), std::vector<Text>{gbk("另有 50 只基金暂未取到数据，刷新后重试")});
  ASSERT_EQ(list_row_count(w.超级列表框1), 60);
  std::vector<std::vector<Text>> shown = rows();
  EXPECT_EQ(shown[0], sample_row("970059"));
  EXPECT_EQ(shown[59], (std::vector<Text>{"970000", "", "", "", "", ""}));

  server.set_failure({});
  backup.set_failure({});
  w.按钮4.click();
  for (int row = 0; row < 60; ++row) {
    ASSERT_EQ(rows()[row], sample_row(codes_in_file[59 - row])) << row;
  }
  w.按钮3.click();
  EXPECT_EQ(notices().size(), 1u);
  std::string saved;
  for (int i = 59; i >= 0; --i) saved += codes_in_file[i] + "\r\n";
  EXPECT_EQ(files.files[kListPath], saved);

  // A typed add whose request fails still refuses the code.
  server.set_failure({.mode = sample::FailureMode::kStatus500, .target_prefix = kValuationPath});
  backup.set_failure({.mode = sample::FailureMode::kStatus500, .target_prefix = kValuationPath});
  add("990001");
  EXPECT_EQ(notices().back(), gbk("基金代码有误！"));
  EXPECT_EQ(list_row_count(w.超级列表框1), 60);
}

// The per-fund build keeps no record and its overview has no such line.
TEST_F(FundWindowTest, PerFundBuildRecordsNothing) {
  add("990001");
  w.按钮4.click();
  EXPECT_EQ(files.files.count("/opt/fundwatch/fundwatch-estimates.tsv"), 0u);
  platform::Rect cell = platform::probe::cell_rect(w.超级列表框1, 0, 1);
  platform::probe::click_list(w.超级列表框1, cell.left + 5, cell.top + 5, MouseButton::kLeft);
  EXPECT_TRUE(w.标签3.text().ends_with(gbk("基金经理:") +
                                       gbk(sample::find_fund("990001")->manager) + "\r\n\r\n"))
      << w.标签3.text();
}

}  // namespace
