// Each computed fund's back-test of the day and the calibration it chose,
// for one program run. Its inputs, the fund's published history and the
// daily closes of its model's securities (funddata/net_value_history_service.h,
// funddata/daily_close_service.h), are kept in the cache folder
// (history.cache, closes.cache) and used on the China day they were fetched;
// what is not kept is asked in one wait, a security several funds need
// once. A fund's back-test is built at most once a day. One per run, kept by
// the fund session; user-interface thread only (the wait lets other
// handlers run, which may use it too).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "funddata/calibration.h"
#include "funddata/disk_cache.h"
#include "funddata/endpoints.h"
#include "funddata/estimate_model.h"
#include "text/text.h"

struct FundBackTest {
  std::int64_t day = 0;  // the China day it was built on
  CalibrationChoice choice = {};
};

// A fund to back-test and the model its rows follow.
struct ModelToTest {
  Text code;
  const EstimateModel& model;
};

class FundBackTests {
 public:
  // Builds today's back-test of each of `funds` that has none of today (by
  // `now`): its history and its closes from the cache folder when fetched
  // today, else asked, all together in one wait on `endpoints`. A fund whose
  // history or one of whose closes failed keeps the back-test it had, and
  // what did answer is kept for the next try.
  void update(const std::vector<ModelToTest>& funds, const Endpoints& endpoints, std::int64_t now);

  // The newest back-test of `code` this run; nullptr when none was built.
  const FundBackTest* find(const Text& code) const;

  // Sets the calibration of `model`, the model of `code`: the one its
  // back-test chose, or none.
  void calibrate(const Text& code, EstimateModel& model) const;

 private:
  std::map<Text, FundBackTest> built_;
  DiskCache histories_{"history"};
  DiskCache closes_{"closes"};
};
