// The sample server's minute prices: one session (kMinuteDate) of minute
// rows for every sample stock and for the target funds of the feeder funds,
// shaped like the minute-price service's JSON reply. Each series ends at the
// change the stock-quote reply gives (f3), so a curve drawn from the minutes
// ends where the row computed from the quotes stands. Pure functions over
// constant tables; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "sample_server/stock_quotes.h"

namespace sample {

// The session every series belongs to: the day of the sample quotes.
inline constexpr const char* kMinuteDate = "2026-12-11";

// The last minute mark of the series of "0.002015", whose day is cut short
// as if it were 14:30 (09:30 is mark 0, 11:30 and 13:00 mark 120, 15:00
// mark 240); every other trading series runs to 15:00.
inline constexpr int kCutShortLastMark = 210;

// GET /api/qt/stock/trends2/get?secid=<secid>&...: "rc" 0 and "data" with
// "preClose" and one text per minute, "date time,open,close,high,low,
// volume,amount,average", 09:30, then 09:31-11:30 and 13:01-15:00 (241
// rows), closes with two decimals and the last close the stock's price
// (f2). The suspended stock ("1.600099") has "data" with no rows; a secid
// the server does not know has "data" null. Known beyond the stocks of
// stock_quotes.h: the target funds "1.513100" (rising) and "0.159941"
// (falling), unless the quote table lists them, whose values then count.
// A market given a time in `times` has its session on that time's China
// date instead of kMinuteDate.
std::string minute_trends_reply(std::string_view secid, const QuoteTimes& times = {});

}  // namespace sample
