// The made-up stocks the sample server quotes, and the stock-quote reply it
// builds from them (UTF-8 JSONP, only the asked fields, in field-number
// order, as the quote service writes them). Pure functions over a constant
// table; safe from any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sample {

struct SampleStock {
  const char* secid;  // market.code, as in the security list
  const char* code;
  const char* name;
  const char* price;   // f2; "-" for a suspended stock
  const char* change;  // f3, percent; "-" for a suspended stock
  const char* pe;      // f9, price-earnings ratio; "-" for a suspended stock
};

// Every quote carries an update time (f124): 2026-12-11 14:30 China time,
// and for the New York stocks their close of 2026-12-10, 16:00 there (05:00
// on 12-11 in China).
inline constexpr long long kQuoteTime = 1796970600;
inline constexpr long long kNewYorkQuoteTime = 1796936400;

// The stock of `secid`, or null when the server does not know it.
const SampleStock* find_stock(std::string_view secid);

// The markets of the sample stocks, by their secid's market number.
enum class SampleMarket {
  kMainland,      // "0." and "1."
  kHongKong,      // "116."
  kUnitedStates,  // "105." and "106."
};
SampleMarket market_of(const SampleStock& stock);

// Update times in place of the sample's, by market (a market's quotes on
// another day: a holiday, a pre-opening), seconds since 1970 UTC.
using QuoteTimes = std::map<SampleMarket, long long>;

// The update time (f124) of `stock`: its market's in `times`, else the
// sample's.
long long quote_time(const SampleStock& stock, const QuoteTimes& times);

// `stamp` "YYYY-MM-DD HH:MM" in China time as seconds since 1970 UTC;
// nothing for another text.
std::optional<long long> china_stamp_seconds(std::string_view stamp);

// GET /api/qt/ulist.np/get?...&fields=<f..>&...&cb=<callback>&...&secids=<list>&...:
// "<callback>({...,"data":{"total":N,"diff":[{...},...]}});", or the JSON
// alone without a callback, one record per
// known stock of `secids` in the list's order (unknown ones are left out).
// Each record holds the fields of `fields` (f2, f3, f9, f12, f13, f14,
// f124) in field-number order; an empty `fields` asks for all of them. The
// update times follow `times`.
std::string quote_reply(std::string_view callback, std::string_view secids,
                        std::string_view fields = {}, const QuoteTimes& times = {});

}  // namespace sample
