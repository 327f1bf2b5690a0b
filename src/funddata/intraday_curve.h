// A fund's estimated change through one trading session, minute by minute:
// the estimate model of its row applied to the minute prices of its parts,
// so the curve ends where a computed row stands at the same prices. Pure;
// no requests.
#pragma once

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

// The curve of `model` over the newest session among its parts' minute
// prices. At each mark where a part has a row, each part counts with its
// latest change so far (a part has none before its first row); a part
// without rows that session (suspended, or only an older session) is left
// out, as the row leaves out a stock without a quote. A mark gets a point
// when model_growth gives one there, so the minimum quoted share applies at
// every mark.
IntradayCurve intraday_curve(const EstimateModel& model, const MinutePriceTable& prices);
