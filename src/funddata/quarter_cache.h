// The quarter data of one kind (holdings pages, allocations, feeder
// positions) for a run: what the run fetched (funddata/run_cache.h), else a
// current reply kept on disk from an earlier run (funddata/disk_cache.h,
// current by funddata/quarter_season.h), else a request, added to the
// caller's batch so that one step's requests go out together. A kept reply
// its reader refuses (a damaged entry) is asked again and replaced. One per
// kind and run, kept by the fund session; user-interface thread only.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "funddata/disk_cache.h"
#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/fetched.h"
#include "funddata/quarter_season.h"
#include "funddata/run_cache.h"
#include "text/text.h"

// How one kind of quarter data is asked, read and dated.
template <typename Value>
struct QuarterService {
  const char* kind;  // the name of its cache file
  FetchRequest (*request)(const Endpoints& endpoints, const Text& code);
  Fetched<Value> (*read)(const ReplyBody& reply);  // an answered reply's value
  Text (*report_date)(const Value& value);         // empty when it names none
};

template <typename Value>
class QuarterCache {
 public:
  explicit QuarterCache(QuarterService<Value> service) : service_(service), disk_(service.kind) {}

  // Sets `into[code]` to the answer for `code` when the run or the disk has
  // one (`now` tells whether a kept reply is current); else adds its
  // request to `batch`, whose run sets `into[code]` to the outcome and
  // keeps an answer for the run and on disk. A code already in `into` is
  // left alone. `into` and this cache must outlive the batch's run.
  void ask(FetchBatch& batch, const Endpoints& endpoints, std::int64_t now, const Text& code,
           std::map<Text, Fetched<Value>>& into) {
    if (into.contains(code)) return;
    if (const Value* kept = run_.find(code)) {
      into.emplace(code, *kept);
      return;
    }
    FetchRequest request = service_.request(endpoints, code);
    if (const CachedReply* cached = disk_.find(request.url);
        cached != nullptr && quarter_data_current(cached->fetched_at, cached->report_date, now)) {
      Fetched<Value> read = service_.read(ReplyBody(cached->body));
      if (read) {
        into.emplace(code, run_.keep(code, std::move(read.value())));
        return;
      }
    }
    into.emplace(code, Fetched<Value>::failure());
    Text url = request.url;
    batch.add(std::move(request), [this, &into, code, url, now](const Fetched<ReplyBody>& reply) {
      Fetched<Value> outcome = reply ? service_.read(*reply) : Fetched<Value>::failure();
      if (outcome.failed()) return;
      disk_.put(url, {.body = reply->bytes(),
                      .fetched_at = now,
                      .report_date = service_.report_date(outcome.value())});
      into.insert_or_assign(code, run_.keep(code, std::move(outcome.value())));
    });
  }

  // Writes what was fetched since the last save to disk.
  void save(std::int64_t now) { disk_.save(now); }

 private:
  QuarterService<Value> service_;
  RunCache<Value> run_;
  DiskCache disk_;
};
