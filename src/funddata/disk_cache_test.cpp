#include "funddata/disk_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1797000000;

const CachedReplies kReplies = {
    {"http://a.example/x?code=1", {.body = "{\"a\":1}", .fetched_at = kNow, .report_date = ""}},
    {"http://a.example/x?code=2",
     {.body = std::string("line\nwith \0 zero\n", 17),
      .fetched_at = kNow - kDay,
      .report_date = "2026-09-30"}},
};

TEST(DiskCacheFile, ReadsBackWhatItWrote) {
  Bytes text = disk_cache_text("holdings", kReplies);
  EXPECT_EQ(read_disk_cache("holdings", text), kReplies);
  EXPECT_EQ(read_disk_cache("holdings", disk_cache_text("holdings", {})), CachedReplies{});
}

// A file that is not a whole cache file of the kind is no cache at all.
TEST(DiskCacheFile, RefusesAnyOtherContent) {
  const Bytes good = disk_cache_text("holdings", kReplies);
  const std::string kHead = "fundwatch cache 1 holdings\n";
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"another kind", disk_cache_text("positions", kReplies)},
      {"another format", "fundwatch cache 2 holdings\n"},
      {"a foreign file", "<html>not ours</html>\n"},
      {"cut short", good.substr(0, good.size() - 1)},
      {"cut in a body", good.substr(0, good.size() - 5)},
      {"a body longer than said", kHead + "u 1 - 3\nabcd\n"},
      {"no line end after a body", kHead + "u 1 - 3\nabcX"},
      {"a time that is no number", kHead + "u 1x - 1\na\n"},
      {"a negative length", kHead + "u 1 - -1\na\n"},
      {"a field missing", kHead + "u 1 1\na\n"},
      {"a field too many", kHead + "u 1 - 1 2\na\n"},
      {"two blanks", kHead + "u  1 - 1\na\n"},
  };
  for (const auto& c : cases) EXPECT_FALSE(read_disk_cache("holdings", c.content)) << c.what;
}

// The disk cache in a folder of the test's own (the test main's
// XDG_CACHE_HOME), read by a second instance as by a second run.
class DiskCacheTest : public testing::Test {
 protected:
  std::filesystem::path folder() const { return std::getenv("XDG_CACHE_HOME"); }
};

TEST_F(DiskCacheTest, ASecondRunFindsWhatTheFirstSavedAndOldEntriesGo) {
  DiskCache first("holdings");
  EXPECT_EQ(first.find("http://a.example/x?code=1"), nullptr);  // nothing yet: no file
  for (const auto& [url, reply] : kReplies) first.put(url, reply);
  first.put("http://a.example/x?code=3", {.body = "old", .fetched_at = kNow - 30 * kDay});
  first.put("with blank", {.body = "not kept"});
  first.save(kNow);
  EXPECT_EQ(first.path(), (folder() / "fundwatch/holdings.cache").string());

  DiskCache second("holdings");
  for (const auto& [url, reply] : kReplies) {
    ASSERT_NE(second.find(url), nullptr) << url;
    EXPECT_EQ(*second.find(url), reply);
  }
  EXPECT_EQ(second.find("http://a.example/x?code=3"), nullptr);  // 30 days old at the save
  EXPECT_EQ(second.find("with blank"), nullptr);
  EXPECT_EQ(DiskCache("positions").find("http://a.example/x?code=1"), nullptr);
}

TEST_F(DiskCacheTest, ADamagedFileIsIgnoredAndReplaced) {
  std::filesystem::create_directories(folder() / "fundwatch");
  std::ofstream(folder() / "fundwatch/holdings.cache")
      << "fundwatch cache 1 holdings\nu 1 - 99\nab";
  DiskCache damaged("holdings");
  EXPECT_EQ(damaged.find("u"), nullptr);
  damaged.put("http://a.example/y", {.body = "new", .fetched_at = kNow});
  damaged.save(kNow);
  DiskCache next("holdings");
  ASSERT_NE(next.find("http://a.example/y"), nullptr);
  EXPECT_EQ(next.find("http://a.example/y")->body, "new");
}

TEST_F(DiskCacheTest, AFolderThatCannotBeWrittenKeepsTheEntriesForTheRunOnly) {
  const std::filesystem::path own = folder();
  std::ofstream(own / "a-file") << "x";
  ::setenv("XDG_CACHE_HOME", (own / "a-file/below").c_str(), 1);
  DiskCache cache("holdings");
  cache.put("http://a.example/z", {.body = "kept", .fetched_at = kNow});
  cache.save(kNow);
  ASSERT_NE(cache.find("http://a.example/z"), nullptr);
  EXPECT_EQ(DiskCache("holdings").find("http://a.example/z"), nullptr);
  ::setenv("XDG_CACHE_HOME", own.c_str(), 1);
}

}  // namespace
