#include "funddata/minute_price_cache.h"

std::shared_ptr<const MinutePrices> MinutePriceCache::get(const Endpoints& endpoints,
                                                          const MarketClock& clock,
                                                          const Text& secid) {
  std::int64_t asked_at = clock.now();
  std::int64_t day = china_day(asked_at);
  if (day != day_) {
    kept_.clear();
    day_ = day;
  }
  auto kept = kept_.find(secid);
  if (kept != kept_.end() && asked_at - kept->second.fetched_at < options_.max_age_seconds) {
    return kept->second.prices;
  }
  Fetched<MinutePrices> fetched = fetch_minute_prices(endpoints, secid);
  // Handlers that ran during the request may have changed the entries.
  kept = kept_.find(secid);
  std::shared_ptr<const MinutePrices> previous =
      kept == kept_.end() ? nullptr : kept->second.prices;
  if (fetched.failed()) return previous;
  auto prices = std::make_shared<const MinutePrices>(std::move(fetched.value()));
  if (day_ == day) kept_[secid] = Entry{prices, asked_at};
  return prices;
}
