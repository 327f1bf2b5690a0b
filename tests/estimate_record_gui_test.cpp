// The estimate record through the window of the default build: what adds,
// refreshes and imports record and when the file is written, a record that
// outlives a restart or a damaged file, the overview's line; and an import
// whose first batch fails on both hosts.
#include <optional>

#include "fund_window_fixture.h"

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
  // A service estimate for 2026-12-11 (column 3: 1.25%), and the published
  // change of 2026-12-10 that the same answer carries.
  add("990001");
  EXPECT_EQ(files.files[kRecordPath],
            kHeader + "990001\t2026-12-10\t\t\t\t0.3000\n" +
                "990001\t2026-12-11\t1.2500\t2026-12-11 14:30\tservice\t\n");
  add("990007");  // settled: the published change of 2026-12-11, 0.45
  add("990024");  // no estimate: its last published change, of 2026-12-10
  add("990021");  // computed from its holdings
  const Text written = files.files[kRecordPath];
  EXPECT_NE(written.find("990007\t2026-12-11\t\t\t\t0.4500\n"), Text::npos) << written;
  EXPECT_NE(written.find("990024\t2026-12-10\t\t\t\t0.0200\n"), Text::npos) << written;
  EXPECT_NE(written.find("\tcomputed\t\n"), Text::npos) << written;
  // Column 3 of the computed row is what was recorded.
  Text computed_growth = rows()[0][3];
  computed_growth.pop_back();  // "%"
  EXPECT_NE(written.find("990021\t"), Text::npos);
  EXPECT_NE(written.find("\t" + computed_growth), Text::npos) << computed_growth;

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
  // Days 1-6: a gap of 9 points, outside the newest 20 once 12-11 is in.
  for (int n = 1; n <= 6; ++n) {
    seeded += "990007\t" + day(n) + "\t10.0000\tt\tservice\t1.0000\n";
  }
  // Days 7-8 an estimate only, day 9 a published change only.
  seeded += "990007\t" + day(7) + "\t1.0000\tt\tservice\t\n";
  seeded += "990007\t" + day(8) + "\t1.0000\tt\tcomputed\t\n";
  seeded += "990007\t" + day(9) + "\t\t\t\t1.0000\n";
  // Days 10-25: gaps of 0.1.
  for (int n = 10; n <= 25; ++n) {
    seeded += "990007\t" + day(n) + "\t1.0000\tt\tservice\t0.9000\n";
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
  EXPECT_EQ(after.find("990007\t2026-11-25\t1.0000\tt\tservice\t0.9000\n") != Text::npos, true);

  // 17 days: 16 gaps of 0.10 and 0.46 on 12-11; mean 2.06 / 17 = 0.1212.
  click_fund(*again, 0);
  EXPECT_EQ(again->标签3.text(), gbk("示例收盘指数\r\n\r\n成立于2013-03-03\r\n\r\n规模:") +
                                     gbk(sample::find_fund("990007")->asset_size) +
                                     gbk("\r\n\r\n基金经理:") +
                                     gbk(sample::find_fund("990007")->manager) +
                                     gbk("\r\n\r\n估值偏差:近17日平均0.12个百分点\r\n\r\n"));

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
            kHeader + "990001\t2026-12-10\t1.1000\t2026-12-10 15:00\tservice\t0.3000\n" +
                "990001\t2026-12-11\t1.2500\t2026-12-11 14:30\tservice\t\n");
  click_fund(*again, 0);
  EXPECT_TRUE(again->标签3.text().ends_with(gbk("估值偏差:近1日平均0.80个百分点\r\n\r\n")))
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
            kHeader + "990001\t2026-12-10\t\t\t\t0.3000\n" +
                "990001\t2026-12-11\t1.2500\t2026-12-11 14:30\tservice\t\n" +
                "990003\t2026-12-10\t\t\t\t0.3000\n" +
                "990003\t2026-12-11\t-0.5200\t2026-12-11 14:30\tservice\t\n");
  EXPECT_EQ(notices().size(), 1u);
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
