// What a fund-data service answered, kept for the rest of the program's run
// (holdings, asset allocations, feeder targets): a key once kept is never
// fetched again in the run. A failed fetch keeps nothing, so the next use
// asks again. User-interface thread only (a fetch lets other handlers run,
// which may use it too).
#pragma once

#include <map>
#include <utility>

#include "text/text.h"

template <typename Value>
class RunCache {
 public:
  // The kept value of `key`; nullptr when none.
  const Value* find(const Text& key) const {
    auto kept = kept_.find(key);
    return kept == kept_.end() ? nullptr : &kept->second;
  }

  // Keeps `value` for `key` and returns what is kept: a handler that ran
  // during the fetch may have kept the key already, and that stays.
  const Value& keep(const Text& key, Value value) {
    return kept_.try_emplace(key, std::move(value)).first->second;
  }

 private:
  std::map<Text, Value> kept_;
};
