// The minute prices of the run, kept per security and China calendar day on
// the market clock: a reply is asked again once it is a minute old, and a
// new day starts empty. A failed request keeps nothing new: the day's
// previous reply, if any, is answered and asked again at the next use. One
// per program run; user-interface thread only (a request lets other
// handlers run, which may use the same cache).
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/market_clock.h"
#include "funddata/minute_price_service.h"
#include "text/text.h"

class MinutePriceCache {
 public:
  // A kept reply this old is asked again.
  static constexpr std::int64_t kMaxAgeSeconds = 60;

  using Answers = std::map<Text, std::shared_ptr<const MinutePrices>>;

  // Sets `into[secid]` to the minute prices kept for `secid` when they are
  // of today (by `clock`) and less than the age limit old; else adds their
  // request to `batch`, whose run sets `into[secid]` to the reply, or to
  // the day's previous one when the request fails (nullptr when there is
  // none). A secid already in `into` is left alone. `into` and this cache
  // must outlive the batch's run. The objects stay valid while the caller
  // holds them, even if a later reply replaces the kept one.
  void ask(FetchBatch& batch, const Endpoints& endpoints, const MarketClock& clock,
           const Text& secid, Answers& into);

  // The same for `secid` alone, asked at once.
  std::shared_ptr<const MinutePrices> get(const Endpoints& endpoints, const MarketClock& clock,
                                          const Text& secid);

 private:
  struct Entry {
    std::shared_ptr<const MinutePrices> prices;
    std::int64_t fetched_at = 0;
  };

  std::int64_t day_ = 0;  // China calendar day of the kept entries
  std::map<Text, Entry> kept_;
};
