// What a fund-data service answered, kept for the rest of the program's run
// (holdings, asset allocations, feeder targets): each key is fetched until a
// fetch answers, then never again. A failed fetch keeps nothing, so the next
// use asks again. References stay valid for the cache's life. User-interface
// thread only (a fetch lets other handlers run, which may use it too).
#pragma once

#include <map>
#include <optional>

#include "text/text.h"

template <typename Value>
class RunCache {
 public:
  // The kept value of `key`, or what `fetch(key)` answers, kept from now on;
  // nullptr when the fetch failed.
  template <typename Fetch>
  const Value* get(const Text& key, Fetch&& fetch) {
    auto kept = kept_.find(key);
    if (kept != kept_.end()) return &kept->second;
    std::optional<Value> fetched = fetch(key);
    if (!fetched) return nullptr;
    // A handler that ran during the fetch may have kept the key already.
    return &kept_.try_emplace(key, std::move(*fetched)).first->second;
  }

  // The kept value of `key` without fetching; nullptr when none is kept.
  const Value* find(const Text& key) const {
    auto kept = kept_.find(key);
    return kept == kept_.end() ? nullptr : &kept->second;
  }

 private:
  std::map<Text, Value> kept_;
};
