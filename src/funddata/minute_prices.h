// The minute-price service: one security's closing price for every minute
// of its latest trading session, read as numbers and placed on the session's
// 241 minute marks, and a cache that asks for each security again only when
// its reply is a minute old. The reader is pure; the fetch and the cache run
// on the user-interface thread (a request lets pending window events run,
// and a handler that runs then may use the same cache).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "funddata/endpoints.h"
#include "text/text.h"
#include "text/utf8_text.h"

// The last minute mark of a session: 09:30 is mark 0, 11:30 and 13:00 are
// both mark 120 (the lunch break takes no time), 15:00 is mark 240.
inline constexpr int kLastSessionMinute = 240;

// The mark of the China-time clock reading `hour`:`minute`; nothing outside
// 09:30-11:30 and 13:00-15:00.
std::optional<int> session_minute(int hour, int minute);

// The mark of a time stamp "YYYY-MM-DD HH:MM" (China time); nothing for
// another form or a time outside the session.
std::optional<int> session_minute_of(std::string_view stamp);

struct MinutePrice {
  int session_minute = 0;     // 0..kLastSessionMinute
  double close = 0;           // the minute's closing price
  double change_percent = 0;  // close against the previous session's close, in percent
};

struct MinutePrices {
  double pre_close = 0;  // the previous session's close (preClose); 0 when there is no data
  Text date = {};        // the session's date, "2026-05-08"; empty when there is no data
  std::vector<MinutePrice> minutes = {};  // ascending marks, one per mark; empty: no data
};

// `base` (the quote history host) + the minute-price path for `secid`
// ("1.600000": market, a dot and the code), escaped as a query value.
Text minute_prices_url(const Text& base, const Text& secid);

// The minute prices of one reply. Nothing when the reply is not JSON (the
// request failed). No data (empty `minutes`) when "rc" is not 0,
// "data" is null, "preClose" is not a positive number or no row is usable
// (a suspended security answers with no rows). Each row is "date time,open,
// close,..."; rows outside the session's hours, of another date than the
// last usable row, or malformed (no valid time, close not a positive
// number) are left out. Of two rows on one mark the later in the reply
// counts.
std::optional<MinutePrices> read_minute_prices(const Utf8Text& reply);

// The minute prices of `secid` from `endpoints.quote_history`; nothing when
// the request failed (no reply, a status other than 2xx, not JSON).
std::optional<MinutePrices> fetch_minute_prices(const Endpoints& endpoints, const Text& secid);

struct MinutePriceCacheOptions {
  // Seconds since the Unix epoch now; {} reads the system clock.
  std::function<std::int64_t()> now_seconds = {};
  // A kept reply older than this is asked again.
  std::int64_t max_age_seconds = 60;
};

// Minute prices kept per security and China-time calendar day: a reply is
// asked again once it is `max_age_seconds` old, and a new day starts empty.
// A failed request keeps nothing new: the previous reply of the day, if any,
// is answered and asked again at the next use. One per program run.
class MinutePriceCache {
 public:
  explicit MinutePriceCache(MinutePriceCacheOptions options = {});

  // The minute prices of `secid`, fetched from `endpoints` when none of
  // today are kept or they are too old; nullptr when none could be had.
  // The object stays valid while the caller holds it, even if a later call
  // replaces the kept reply.
  std::shared_ptr<const MinutePrices> get(const Endpoints& endpoints, const Text& secid);

 private:
  struct Entry {
    std::shared_ptr<const MinutePrices> prices;
    std::int64_t fetched_at = 0;
  };
  std::int64_t now() const;

  MinutePriceCacheOptions options_;
  std::int64_t day_ = 0;  // China-time day number of the kept entries
  std::map<Text, Entry> kept_;
};
