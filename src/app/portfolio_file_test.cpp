// The holdings file on a file system in memory: where it goes, what a
// restart reads back, and a file that cannot be read or written.
#include "app/portfolio_file.h"

#include <gtest/gtest.h>

#include "platform/testing/memory_file_system.h"
#include "platform/testing/message_box_recorder.h"
#include "text/gbk_literal.h"

namespace {

class PortfolioFileTest : public testing::Test {
 protected:
  const std::string path = "/programs/fundwatch/fundwatch-holdings.tsv";
  platform::MemoryFileSystem files;
  platform::ScopedFileSystem scoped{files};
  platform::MessageBoxRecorder boxes;
};

TEST_F(PortfolioFileTest, EveryChangeIsWrittenBesideTheListAndReadAfterARestart) {
  PortfolioFile file;
  file.load();
  EXPECT_TRUE(file.portfolio().entries.empty());
  EXPECT_EQ(portfolio_path(), path);
  file.set_entry("161725", {.shares = 100000, .cost = 12000});
  file.set_daily_summary(true);
  file.set_entry("161725", {.shares = 100000, .cost = 12000});  // no change, no write
  EXPECT_EQ(files.replacements, 2);
  EXPECT_EQ(files.files[path],
            "code\tshares\tcost\talert_up\talert_down\n#summary_1450\ton\n"
            "161725\t1000.00\t1.2000\t\t\n");

  PortfolioFile restarted;
  restarted.load();
  EXPECT_EQ(restarted.portfolio(), file.portfolio());
  restarted.set_entry("161725", {});
  EXPECT_EQ(files.files[path], "code\tshares\tcost\talert_up\talert_down\n#summary_1450\ton\n");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PortfolioFileTest, AFileThatCannotBeReadIsNeverWrittenAndTheRunSaysSoOnce) {
  files.files[path] = "code\tshares\tcost\talert_up\talert_down\n161725\t1000\n";
  files.fail_reads = true;
  PortfolioFile file;
  file.load();
  EXPECT_FALSE(file.saves());
  file.set_entry("000001", {.shares = 100});
  file.set_daily_summary(true);
  EXPECT_EQ(file.portfolio().find("000001")->shares, 100);  // kept for the run
  EXPECT_EQ(files.replacements, 0);
  EXPECT_EQ(files.files[path], "code\tshares\tcost\talert_up\talert_down\n161725\t1000\n");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, gbk("持有份额文件读取失败，本次运行的修改不会保存。"));
}

TEST_F(PortfolioFileTest, AFailedWriteIsToldOnceAndTriedAgainAtTheNextChange) {
  PortfolioFile file;
  file.load();
  files.fail_replacements = true;
  file.set_entry("000001", {.shares = 100});
  file.set_entry("000002", {.shares = 200});
  EXPECT_EQ(files.files.count(path), 0u);
  files.fail_replacements = false;
  file.set_entry("000003", {.shares = 300});
  EXPECT_EQ(files.replacements, 3);
  PortfolioFile restarted;
  restarted.load();
  EXPECT_EQ(restarted.portfolio().entries.size(), 3u);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, gbk("保存持有份额失败！"));
}

}  // namespace
