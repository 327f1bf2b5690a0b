// A fund's estimated change through one trading session, minute by minute:
// the estimate model of its row applied to the minute prices of its parts,
// counting the same moves as the row (funddata/part_moves.h), so the curve
// ends where a computed row stands at the same prices. Pure; no requests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "funddata/estimate_model.h"
#include "funddata/minute_price_service.h"
#include "text/text.h"

// Minute prices by secid, as the cache hands them out; a null or absent
// entry is a security without minute prices.
using MinutePriceTable = std::map<Text, std::shared_ptr<const MinutePrices>>;

struct CurvePoint {
  int session_minute = 0;     // 0 (09:30) .. kLastSessionMinute (15:00)
  double change_percent = 0;  // the fund's estimated change
};

struct IntradayCurve {
  Text date = {};                       // the session's date; empty without points
  std::vector<CurvePoint> points = {};  // ascending marks, only where an estimate exists
};

// What the curve is drawn from besides the model.
struct CurveInput {
  const MinutePriceTable& prices;
  Text nav_date = {};    // the date of the fund's last published value; empty or no date: unknown
  std::int64_t now = 0;  // the market clock's "now", for a value without a date
  const SeenSessions* seen = nullptr;  // the sessions the run has seen; none: no evidence
};

// The curve of `model` over the session of its home-market parts that moved
// since nav_date, each part's series being of its market's session on its
// date. No curve when judge_moves finds no next value, as the row then
// shows the published value. On that session, each part that moved counts
// at each mark with its latest change so far (none before its first row); a
// part that moved on another session (New York's) counts with its last
// change throughout; a part that has not moved counts 0 with its weight; a
// part without rows (suspended) is left out, as the row leaves out a stock
// without a quote. The market index (for a model that follows it) counts
// like a part of the home market. A mark gets a point when model_growth gives one there, so
// the minimum quoted share applies at every mark.
IntradayCurve intraday_curve(const EstimateModel& model, const CurveInput& input);
