// One copy of the program per watch list: the lock file beside the list (or
// in the data folder), a second copy told and refused, the lock given up
// with its claim.
#include "app/watch_list_claim.h"

#include <gtest/gtest.h>

#include "platform/testing/memory_file_system.h"
#include "platform/testing/message_box_recorder.h"
#include "text/gbk_literal.h"

namespace {

const char kTold[] = "这份关注列表已经在另一个基金估值窗口里打开了，请使用那个窗口。";

TEST(WatchListClaim, ASecondCopyOnTheSameListIsToldAndRefused) {
  platform::MemoryFileSystem files("/opt/fundwatch");
  platform::ScopedFileSystem scoped(files);
  platform::MessageBoxRecorder boxes;
  {
    WatchListClaim first;
    ASSERT_TRUE(first.take());
    EXPECT_EQ(files.locks, (std::set<std::string>{"/opt/fundwatch/gzlist.txt.lock"}));
    EXPECT_TRUE(boxes.shown().empty());

    WatchListClaim second;
    EXPECT_FALSE(second.take());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, gbk(kTold));
    EXPECT_EQ(boxes.shown()[0].title, gbk("提示信息"));
  }
  // The first copy ended: the list is free again.
  EXPECT_TRUE(files.locks.empty());
  WatchListClaim again;
  EXPECT_TRUE(again.take());
  EXPECT_EQ(boxes.shown().size(), 1u);
}

// A writable list in a folder that takes no new file: the lock lives in the
// data folder, beside the list's backups. Where no lock can be made at all,
// the copy runs.
TEST(WatchListClaim, TheLockLivesWhereTheUsersFilesDo) {
  platform::MemoryFileSystem files("/opt/fundwatch");
  platform::ScopedFileSystem scoped(files);
  platform::MessageBoxRecorder boxes;
  files.read_only.insert("/opt/fundwatch");
  files.files["/opt/fundwatch/gzlist.txt"] = "000001\r\n";
  WatchListClaim claim;
  ASSERT_TRUE(claim.take());
  EXPECT_EQ(files.locks,
            (std::set<std::string>{"/home/fund/.local/share/fundwatch/gzlist.txt.lock"}));

  files.data_directory.clear();
  WatchListClaim unguarded;
  EXPECT_TRUE(unguarded.take());
  EXPECT_EQ(files.locks.size(), 1u);
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
