#include "funddata/minute_price_cache.h"

void MinutePriceCache::ask(FetchBatch& batch, const Endpoints& endpoints, const MarketClock& clock,
                           const Text& secid, Answers& into) {
  if (into.contains(secid)) return;
  std::int64_t asked_at = clock.now();
  std::int64_t day = china_day(asked_at);
  if (day != day_) {
    kept_.clear();
    day_ = day;
  }
  auto kept = kept_.find(secid);
  if (kept != kept_.end() && asked_at - kept->second.fetched_at < kMaxAgeSeconds) {
    into.emplace(secid, kept->second.prices);
    return;
  }
  into.emplace(secid, kept == kept_.end() ? nullptr : kept->second.prices);
  batch.add(minute_prices_request(endpoints, secid),
            [this, &into, secid, asked_at, day](const Fetched<ReplyBody>& reply) {
              Fetched<MinutePrices> fetched = read_json_reply(reply, read_minute_prices);
              // Handlers that ran during the request may have changed the
              // entries: the day's newest reply answers a failure.
              if (fetched.failed()) {
                auto now_kept = kept_.find(secid);
                if (now_kept != kept_.end()) into.insert_or_assign(secid, now_kept->second.prices);
                return;
              }
              auto prices = std::make_shared<const MinutePrices>(std::move(fetched.value()));
              if (day_ == day) kept_[secid] = Entry{prices, asked_at};
              into.insert_or_assign(secid, prices);
            });
}

std::shared_ptr<const MinutePrices> MinutePriceCache::get(const Endpoints& endpoints,
                                                          const MarketClock& clock,
                                                          const Text& secid) {
  Answers answers;
  FetchBatch batch;
  ask(batch, endpoints, clock, secid, answers);
  batch.run();
  return answers.at(secid);
}
