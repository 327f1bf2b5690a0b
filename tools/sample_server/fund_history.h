// The sample server's daily data: each security's daily closes and each
// fund's published net values, both made from one hidden portfolio per fund,
// so that a back-test has something real to find. The hidden portfolio of a
// computed fund is the top ten its holdings page publishes, with their
// shares, plus undisclosed stocks that make up the rest of its true stock
// share, plus noise; the published change of a day is what that portfolio
// made from the very closes served. Securities move with a market factor
// (the index CSI 300, "1.000300", whose change it is), a Hong Kong and a New
// York factor, and noise of their own; every series ends at its quote
// (stock_quotes.h). The days are weekdays: the sample has no holidays. Pure
// functions over constant tables; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace sample {

// GET /api/qt/stock/kline/get?secid=<secid>&...&lmt=<n>&...: the service's
// JSON with "data.klines" the newest n (at most 61) "YYYY-MM-DD,close"
// lines, oldest first, closes with the security's decimals; "data" null for
// a secid the server does not know. The suspended stock's closes stop a
// week before the quotes' day; a New York stock's last session is that of
// its quote (2026-12-10).
std::string daily_closes_reply(std::string_view secid, int count = 61);

// GET /FundMNewApi/FundMNHisNetList?FCODE=<code>&pageIndex=1&pagesize=<n>&...:
// "Datas" the newest n (at most 60) published days up to the fund's PDATE,
// newest first, every value a string; the newest day's change is the
// valuation reply's NAVCHGRT. "Datas" null for a code the server does not
// know. 990022 paid a dividend on 2026-11-20 (its change there is ""), and
// 990029 was founded on 2026-12-03 (six days).
std::string net_value_history_reply(std::string_view code, int count = 60);

}  // namespace sample
