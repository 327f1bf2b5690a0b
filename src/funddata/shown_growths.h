// The growth values the fund rows showed this run, kept by fund for the
// newest day they were shown on: the chart of a fund without minute prices
// draws them, one point per refresh. User-interface thread only.
#pragma once

#include <map>

#include "funddata/intraday_curve.h"
#include "text/text.h"

class ShownGrowths {
 public:
  // Keeps `growth` of `code` at the estimate time `time` ("YYYY-MM-DD
  // HH:MM", China time); a time outside the session, or not of that form, is
  // not kept. A newer day starts the fund's points anew; an older one is
  // ignored; the same minute keeps the last value.
  void record(const Text& code, const Text& time, double growth);

  // The fund's points of the newest day recorded; none when nothing is.
  IntradayCurve of(const Text& code) const;

 private:
  std::map<Text, IntradayCurve> by_code_;
};
