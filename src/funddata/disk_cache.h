// Replies of one kind of fund data kept between runs, in one file of the
// user's cache folder ($XDG_CACHE_HOME/fundwatch/<kind>.cache), each under
// the URL that asked for it, with when it was fetched and the report date it
// answers for; how long an entry may stand in for a request is the caller's
// rule. The file is read at the first use and written by save(). A missing,
// damaged or foreign file reads as empty and is replaced at the next save;
// a folder that cannot be written only leaves the next run to ask again.
// One per kind and run; user-interface thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "http/bytes.h"
#include "text/text.h"

struct CachedReply {
  Bytes body = {};              // the reply's bytes as they came
  std::int64_t fetched_at = 0;  // seconds since 1970 UTC
  Text report_date = {};        // "YYYY-MM-DD" the reply reports on; empty when it has none
  bool operator==(const CachedReply&) const = default;
};

using CachedReplies = std::map<Text, CachedReply>;  // by the URL that asked for each

// The content of a cache file of `kind` holding `replies`: a first line
// naming the format and the kind, then per entry a line "URL FETCHED_AT
// REPORT_DATE LENGTH" ("-" for no report date) followed by the body's bytes
// and a line end.
Bytes disk_cache_text(const Text& kind, const CachedReplies& replies);
// The replies of a cache file's content; nothing when it is not a whole
// cache file of `kind` (another kind, another format, cut short, damaged).
std::optional<CachedReplies> read_disk_cache(const Text& kind, std::string_view content);

class DiskCache {
 public:
  // Entries fetched this long before a save are dropped by it: the cache of
  // funds no longer asked about stays bounded.
  static constexpr std::int64_t kDropAfterSeconds = 30 * 86400;
  // A file larger than this is no cache file of ours: it is ignored unread.
  static constexpr std::size_t kLargestFile = 64 << 20;

  explicit DiskCache(Text kind) : kind_(std::move(kind)) {}

  // The entry kept for `url`; nullptr when none.
  const CachedReply* find(const Text& url);
  // Keeps `reply` for `url` from now on, replacing any entry; a URL or
  // report date with blanks or line ends is not kept.
  void put(const Text& url, CachedReply reply);
  // Writes the file when an entry was put since the last save, dropping the
  // entries too old to keep. A failure is not reported: the entries stay in
  // memory for this run.
  void save(std::int64_t now);

  // The file of this kind.
  Text path() const;

 private:
  void load();

  Text kind_;
  bool loaded_ = false;
  bool changed_ = false;
  CachedReplies replies_;
};
