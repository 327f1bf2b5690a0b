// The backups a dropping save keeps: ten replaced lists, newest first, made
// so that a failure at any step loses none of them, beside the list or in the
// user's data folder when the list's folder takes no new file; in memory and
// on a real read-only folder.
#include "app/watch_list_backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/memory_file_system.h"

namespace {

namespace fs = std::filesystem;

const std::string kList = "/opt/fundwatch/gzlist.txt";
const std::string kBackup = "/opt/fundwatch/gzlist.txt.bak";
const std::string kDataBackup = "/home/fund/.local/share/fundwatch/gzlist.txt.bak";

std::string nth(const std::string& newest, int n) {
  return n == 0 ? newest : newest + "." + std::to_string(n);
}

// The contents of the backups of `newest`, newest first, up to the first
// missing one; fails the test on any other file in their folder but the list.
std::vector<std::string> backups(const platform::MemoryFileSystem& files,
                                 const std::string& newest) {
  const std::string folder = newest.substr(0, newest.rfind('/') + 1);
  for (const auto& [path, bytes] : files.files) {
    bool known = path == kList || !path.starts_with(folder);
    for (int n = 0; n <= 9; ++n) known = known || path == nth(newest, n);
    EXPECT_TRUE(known) << "unexpected file " << path;
  }
  std::vector<std::string> result;
  for (int n = 0; n <= 9; ++n) {
    auto found = files.files.find(nth(newest, n));
    if (found == files.files.end()) break;
    result.push_back(found->second);
  }
  return result;
}

std::string list(int n) { return "list " + std::to_string(n) + "\r\n"; }

TEST(WatchListBackups, KeepsTheLastTenNewestFirst) {
  platform::MemoryFileSystem files("/opt/fundwatch");
  platform::ScopedFileSystem scoped(files);
  files.files[kList] = "the list itself\r\n";
  for (int save = 1; save <= 12; ++save) {
    SCOPED_TRACE(save);
    ASSERT_TRUE(keep_watch_list_backup(kList, list(save)));
    std::vector<std::string> expected;
    for (int n = save; n >= 1 && n > save - 10; --n) expected.push_back(list(n));
    EXPECT_EQ(backups(files, kBackup), expected);
  }
  EXPECT_EQ(files.files[kList], "the list itself\r\n");
}

TEST(WatchListBackups, AFailureAtAnyStepLosesNoKeptCopy) {
  struct Case {
    const char* what;
    std::function<void(platform::MemoryFileSystem&)> fail;
  };
  const Case cases[] = {
      {"the new backup cannot be written", [](auto& files) { files.fail_replacements = true; }},
      {"a move in the middle", [](auto& files) { files.failing_paths.insert(kBackup + ".5"); }},
      {"the move of the newest", [](auto& files) { files.failing_paths.insert(kBackup + ".1"); }},
      {"the new backup's move into place",
       [](auto& files) { files.failing_paths.insert(kBackup); }},
      {"every move", [](auto& files) { files.fail_renames = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MemoryFileSystem files("/opt/fundwatch");
    platform::ScopedFileSystem scoped(files);
    for (int n = 0; n <= 9; ++n) files.files[nth(kBackup, n)] = list(9 - n);
    c.fail(files);
    EXPECT_FALSE(keep_watch_list_backup(kList, list(10)));
    // Every copy is still somewhere but the oldest, which this save drops.
    std::multiset<std::string> kept;
    for (const auto& [path, bytes] : files.files) kept.insert(bytes);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(kept.count(list(n)), 1u) << n;

    // Once the failure is gone, the same save again fills the place the
    // failure left free: ten copies, newest first, none dropped twice.
    files.fail_replacements = files.fail_renames = false;
    files.failing_paths.clear();
    ASSERT_TRUE(keep_watch_list_backup(kList, list(10)));
    EXPECT_EQ(backups(files, kBackup),
              (std::vector<std::string>{list(10), list(9), list(8), list(7), list(6), list(5),
                                        list(4), list(3), list(2), list(1)}));
  }
}

TEST(WatchListBackups, FolderThatTakesNoNewFileKeepsThemInTheDataFolder) {
  platform::MemoryFileSystem files("/opt/fundwatch");
  platform::ScopedFileSystem scoped(files);
  files.read_only = {"/opt/fundwatch"};
  files.files[kList] = "the list itself\r\n";
  files.files[kBackup + ".new"] = "a leftover the user may write\r\n";
  for (int save = 1; save <= 11; ++save) ASSERT_TRUE(keep_watch_list_backup(kList, list(save)));
  std::vector<std::string> expected;
  for (int n = 11; n >= 2; --n) expected.push_back(list(n));
  EXPECT_EQ(backups(files, kDataBackup), expected);
  EXPECT_FALSE(files.files.contains(kBackup));

  // Neither place takes it: nothing is written anywhere.
  platform::MemoryFileSystem locked("/opt/fundwatch");
  platform::ScopedFileSystem scoped_locked(locked);
  locked.read_only = {"/opt/fundwatch", "/home/fund/.local"};
  EXPECT_FALSE(keep_watch_list_backup(kList, list(1)));
  EXPECT_EQ(locked.files.size(), 0u);
  locked.read_only = {"/opt/fundwatch"};
  locked.data_directory.clear();  // no home folder known
  EXPECT_FALSE(keep_watch_list_backup(kList, list(1)));
  EXPECT_EQ(locked.files.size(), 0u);
}

TEST(WatchListBackups, ReadOnlyFolderOnDiskUsesTheDataFolder) {
  // A child process that may write gzlist.txt but not its folder: root drops
  // to nobody; any other user takes the write permission off the folder.
  std::string pattern = (fs::temp_directory_path() / "fundwatch-backups-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::create_directories(dir / "program");
  fs::create_directories(dir / "data");
  fs::permissions(dir / "data", fs::perms::all);
  std::string list_path = (dir / "program/gzlist.txt").string();
  { std::ofstream(list_path) << "990001\r\n"; }
  fs::permissions(list_path, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::group_write |
                                 fs::perms::others_read | fs::perms::others_write);
  fs::permissions(dir / "program", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    if (!keep_watch_list_backup(list_path, "first\r\n")) ::_exit(11);
    if (!keep_watch_list_backup(list_path, "second\r\n")) ::_exit(12);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop root, 11, 12: a backup refused";
  platform::FileSystem& disk = platform::disk_file_system();
  fs::path data = dir / "data/fundwatch";
  EXPECT_EQ(disk.read_file((data / "gzlist.txt.bak").string()), "second\r\n");
  EXPECT_EQ(disk.read_file((data / "gzlist.txt.bak.1").string()), "first\r\n");
  EXPECT_FALSE(fs::exists(data / "gzlist.txt.bak.new"));
  EXPECT_EQ(fs::status(data / "gzlist.txt.bak").permissions(), fs::status(list_path).permissions());
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(dir / "program")) {
    beside.push_back(entry.path().filename());
  }
  EXPECT_EQ(beside, std::vector<std::string>{"gzlist.txt"});
  fs::permissions(dir / "program", fs::perms::owner_all, fs::perm_options::add);
  fs::remove_all(dir);
}

}  // namespace
