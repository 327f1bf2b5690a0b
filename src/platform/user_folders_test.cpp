// The disk answers about writable paths, the user's data and cache folders
// and making folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (nullopt: unsets it) for its lifetime.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFolders, DataAndCacheDirectoriesFollowXdgThenHome) {
  struct Case {
    std::optional<std::string> xdg_home;  // XDG_DATA_HOME and XDG_CACHE_HOME alike
    std::optional<std::string> home;
    std::string data;
    std::string cache;
  };
  const Case cases[] = {
      {"/srv/data", "/home/a", "/srv/data", "/srv/data"},
      {std::nullopt, "/home/a", "/home/a/.local/share", "/home/a/.cache"},
      {"", "/home/a/", "/home/a/.local/share", "/home/a/.cache"},
      // only an absolute path counts
      {"relative/data", "/home/a", "/home/a/.local/share", "/home/a/.cache"},
      {std::nullopt, "/", "/.local/share", "/.cache"},
  };
  platform::FileSystem& disk = platform::disk_file_system();
  for (const Case& c : cases) {
    ScopedVariable data("XDG_DATA_HOME", c.xdg_home);
    ScopedVariable cache("XDG_CACHE_HOME", c.xdg_home);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(disk.user_data_directory(), c.data)
        << c.xdg_home.value_or("(unset)") << " " << c.home.value_or("(unset)");
    EXPECT_EQ(disk.user_cache_directory(), c.cache)
        << c.xdg_home.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
  // Without HOME the account's home folder from the user database.
  ScopedVariable data("XDG_DATA_HOME", std::nullopt);
  ScopedVariable cache("XDG_CACHE_HOME", std::nullopt);
  ScopedVariable home("HOME", std::nullopt);
  std::string found = disk.user_data_directory();
  EXPECT_TRUE(found.empty() || found.ends_with("/.local/share")) << found;
  found = disk.user_cache_directory();
  EXPECT_TRUE(found.empty() || found.ends_with("/.cache")) << found;
}

TEST(UserFolders, WritableAndCreateDirectoriesOnARealFolder) {
  std::string pattern = (fs::temp_directory_path() / "fundwatch-folders-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  platform::FileSystem& disk = platform::disk_file_system();
  EXPECT_TRUE(disk.writable(dir.string()));
  EXPECT_FALSE(disk.writable((dir / "missing").string()));
  EXPECT_FALSE(disk.writable(""));

  EXPECT_TRUE(disk.create_directories((dir / "a/b/c").string()));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(disk.create_directories((dir / "a/b/c").string()));  // already there
  { std::ofstream(dir / "file") << "x"; }
  EXPECT_TRUE(disk.writable((dir / "file").string()));
  EXPECT_FALSE(disk.create_directories((dir / "file/sub").string()));  // a file in the way
  fs::remove_all(dir);
}

TEST(UserFolders, ExistsAndRenameOnARealFolder) {
  std::string pattern = (fs::temp_directory_path() / "fundwatch-folders-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  platform::FileSystem& disk = platform::disk_file_system();
  { std::ofstream(dir / "a") << "first"; }
  { std::ofstream(dir / "b") << "second"; }
  fs::create_symlink(dir / "nowhere", dir / "link");
  EXPECT_TRUE(disk.exists((dir / "a").string()));
  EXPECT_TRUE(disk.exists((dir / "link").string()));  // leads nowhere, but is there
  EXPECT_FALSE(disk.exists((dir / "missing").string()));

  EXPECT_TRUE(disk.rename_file((dir / "a").string(), (dir / "b").string()));
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_EQ(disk.read_file((dir / "b").string()), "first");
  EXPECT_FALSE(disk.rename_file((dir / "a").string(), (dir / "c").string()));
  EXPECT_FALSE(fs::exists(dir / "c"));
  fs::remove_all(dir);
}

}  // namespace
