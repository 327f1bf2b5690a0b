// What a fund-data service answered, kept for the rest of the program's run
// (holdings, asset allocations, feeder targets): each key is fetched until a
// fetch answers, then never again. A failed fetch keeps nothing, so the next
// use asks again. User-interface thread only (a fetch lets other handlers
// run, which may use it too).
#pragma once

#include <map>
#include <utility>

#include "funddata/fetched.h"
#include "text/text.h"

template <typename Value>
class RunCache {
 public:
  // The kept value of `key`, or what `fetch(key)` (giving a Fetched<Value>)
  // answers, kept from now on; the fetch's failure when it failed.
  template <typename Fetch>
  Fetched<Value> get(const Text& key, Fetch&& fetch) {
    auto kept = kept_.find(key);
    if (kept != kept_.end()) return kept->second;
    Fetched<Value> fetched = fetch(key);
    if (fetched.failed()) return fetched;
    // A handler that ran during the fetch may have kept the key already.
    return kept_.try_emplace(key, std::move(fetched.value())).first->second;
  }

 private:
  std::map<Text, Value> kept_;
};
