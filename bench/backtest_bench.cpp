// The back-tests of 50 computed sample funds: the first run asks each fund's
// published history and its parts' daily closes of the sample data server
// and keeps them in its own cache folder; a later run of the same day
// builds every back-test from the disk alone, which is what is timed. Then
// the walk-forward error of what the rows use against the raw model's, over
// those funds. The sample server's funds follow hidden portfolios of its own
// making (tools/sample_server/fund_history.h): the error figure checks that
// the back-test and the calibration find what is there, not how well they
// do on real funds. Aims: the back-test of 50 funds from disk at most 100 ms;
// used/raw at most 1 (by the choice).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cache_folder.h"
#include "funddata/fund_session.h"
#include "funddata/model_choice.h"
#include "platform/application.h"
#include "sample_server/sample_server.h"
#include "sample_server/stock_quotes.h"
#include "timing.h"

namespace {

using bench::Clock;
using bench::median;
using bench::seconds_since;
constexpr int kRounds = 7;
constexpr std::size_t kFunds = 50;

// The named computed sample funds, then generated stock funds ("96dddd")
// and feeders ("95dddd").
std::vector<Text> fund_codes() {
  std::vector<Text> codes = {"990021", "990022", "990023", "990025",
                             "990026", "990027", "990028", "990029"};
  for (int i = 0; codes.size() < kFunds; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, i % 5 == 4 ? "95%04d" : "96%04d", i);
    codes.push_back(code);
  }
  return codes;
}

// A run of the program at 14:40 China time on the sample's day.
FundSession run_of(const sample::SampleServer& server) {
  return {.endpoints = {.holdings = server.http_base(),
                        .fund_app = server.http_base(),
                        .quote_history = server.https_base()},
          .clock = MarketClock([] { return sample::kQuoteTime + 600; })};
}

// The models of `codes`, with their back-tests brought up to date; the
// time of that update alone is added to `seconds`.
std::vector<ModelOutcome> back_test(FundSession& session, const std::vector<Text>& codes,
                                    double* seconds = nullptr) {
  std::vector<ModelOutcome> models = estimate_models_of(session, codes);
  std::vector<ModelToTest> to_test;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (models[i] && *models[i]) to_test.push_back({.code = codes[i], .model = **models[i]});
  }
  Clock::time_point start = Clock::now();
  session.back_tests.update(to_test, session.endpoints, session.clock.now());
  if (seconds != nullptr) *seconds = seconds_since(start);
  return models;
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::OwnCacheFolder cache_folder;
  platform::Application application;
  sample::SampleServer server;
  if (!server.start()) {
    std::fprintf(stderr, "backtest_bench: the sample server did not start\n");
    return 1;
  }
  const std::vector<Text> codes = fund_codes();
  {
    FundSession first = run_of(server);  // asks, and keeps what answered on disk
    back_test(first, codes);
  }
  server.clear_requests();
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    FundSession from_disk = run_of(server);
    double seconds = 0;
    back_test(from_disk, codes, &seconds);
    times.push_back(seconds);
  }
  FundSession later = run_of(server);
  back_test(later, codes);
  std::size_t asked = 0;
  for (const sample::RequestRecord& r : server.requests()) {
    asked += r.target.find("HisNetList") != std::string::npos ||
             r.target.find("/kline/") != std::string::npos;
  }

  double used = 0, raw = 0;
  std::size_t judged = 0, calibrated = 0, built = 0;
  for (const Text& code : codes) {
    const FundBackTest* test = later.back_tests.find(code);
    if (test == nullptr) continue;
    ++built;
    const CalibrationChoice& choice = test->choice;
    if (!choice.enough_history()) {
      std::printf("  %s: too few days\n", code.c_str());
      continue;
    }
    ++judged;
    calibrated += choice.calibration.has_value();
    used += choice.used_error();
    raw += choice.raw_error;
    if (!code.starts_with("99")) continue;  // the named funds only
    std::printf("  %s: raw %.3f, calibrated %.3f over %zu days%s\n", code.c_str(), choice.raw_error,
                choice.calibrated_error, choice.days, choice.calibration ? ", calibrated" : "");
  }
  std::printf(
      "back-tests built: %zu of %zu funds, %zu judged, %zu calibrated; requests from disk: "
      "%zu\n",
      built, codes.size(), judged, calibrated, asked);
  std::printf("back-test of %zu funds from disk: %.1f ms\n", codes.size(), median(times) * 1000);
  std::printf(
      "back-test mean absolute error, used/raw: %.3f (on the sample server's own portfolios: "
      "checks the mechanics, not the world)\n",
      raw > 0 ? used / raw : 1.0);
  server.stop();
  return asked == 0 && built > 0 ? 0 : 1;
}
