// Refresh of 100 listed funds, 80 of them without a service estimate (10 of
// those feeder funds), in the default build against the sample data server
// adding 20 ms to every reply: their estimates are computed from holdings or
// target funds. The first refresh of a run with nothing on disk fetches
// every such fund's holdings page, allocation and (for feeders) position,
// then, for its back-test, its published history and its parts' daily
// closes; the first refresh of a second run finds them in the cache folder;
// later refreshes ask only the valuation and the quotes. The back-test's own
// requests are also timed alone, made together as the refresh makes them.
// The floor is one round trip: a bare libcurl GET of the valuation reply for
// the first 50 codes, with the same delay. Runs the real window offscreen;
// each timing includes the paint that shows the result.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/fund_rows.h"
#include "app/main_window.h"
#include "bare_curl.h"
#include "cache_folder.h"
#include "funddata/fetch.h"
#include "funddata/fund_session.h"
#include "funddata/valuation_service.h"
#include "listview/report_list.h"
#include "platform/application.h"
#include "platform/events.h"
#include "sample_server/sample_server.h"
#include "timing.h"
#include "window_state.h"

namespace {

using bench::Clock;
using bench::median;
using bench::seconds_since;
constexpr int kFunds = 100;
constexpr int kWithoutEstimate = 80;
constexpr int kFeeders = 10;
constexpr int kRounds = 5;
constexpr std::chrono::milliseconds kDelay{20};

// "95dddd" sample funds are feeders, "96dddd" ones have stocks and no
// service estimate, "97dddd" ones have one.
Text code_of(int i) {
  char code[8];
  const char* format = i < kFeeders ? "95%04d" : i < kWithoutEstimate ? "96%04d" : "97%04d";
  std::snprintf(code, sizeof code, format, i);
  return code;
}

struct Refresh {
  double seconds = 0;
  std::size_t requests = 0;
  std::vector<FetchRequest> backtest_requests = {};  // the histories and closes it asked
};

// The back-test's requests among what `server` received.
std::vector<FetchRequest> backtest_requests(const sample::SampleServer& server) {
  std::vector<FetchRequest> requests;
  for (const sample::RequestRecord& r : server.requests()) {
    if (r.target.find("/FundMNHisNetList?") == std::string::npos &&
        r.target.find("/kline/get?") == std::string::npos) {
      continue;
    }
    requests.push_back(
        {(r.scheme == "https" ? server.https_base() : server.http_base()) + r.target});
  }
  return requests;
}

// One refresh of `window`'s rows, up to its paint; the count of rows left
// without an estimate is added to `failures`.
Refresh timed_refresh(MainWindow& window, FundSession& data, sample::SampleServer& server,
                      int* failures) {
  ReportList& list = window.超级列表框1;
  for (int row = 0; row < kFunds; ++row) list_set_cell(list, row, 2, "");
  server.clear_requests();
  bench::WindowState state;
  EventContext context = state.context(window, data);
  Clock::time_point start = Clock::now();
  refresh_all_funds(context);
  platform::process_pending_events();
  Refresh refresh{.seconds = seconds_since(start),
                  .requests = server.requests().size(),
                  .backtest_requests = backtest_requests(server)};
  for (int row = 0; row < kFunds; ++row) *failures += list_get_cell(list, row, 2).empty();
  return refresh;
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::OwnCacheFolder cache_folder;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  platform::Application application;
  sample::SampleServer server;
  if (!server.start()) {
    std::fprintf(stderr, "computed_refresh_bench: the sample server did not start\n");
    return 1;
  }
  const Endpoints endpoints{.valuation = server.http_base(),
                            .valuation_backup = server.http_base(),
                            .holdings = server.http_base(),
                            .stock_quote = server.https_base(),
                            .stock_quote_backup = server.http_base(),
                            .fund_app = server.http_base(),
                            .quote_history = server.https_base()};
  MainWindow window;
  window.window.show();
  ReportList& list = window.超级列表框1;
  std::vector<Text> codes;
  for (int i = kFunds - 1; i >= 0; --i) list_insert_row(list, 0, code_of(i));
  for (int i = 0; i < kFunds; ++i) codes.push_back(code_of(i));
  const std::string floor_url =
      valuation_url(server.http_base(), {codes.begin(), codes.begin() + kValuationCodesPerRequest});

  int failures = 0;
  {
    FundSession warm{.endpoints = endpoints};  // every path once, before the delay
    timed_refresh(window, warm, server, &failures);
  }
  bench::bare_get(floor_url);
  server.set_delay(kDelay);

  std::vector<double> firsts, from_disks, laters, ratios, floors, backtests;
  std::size_t first_requests = 0, from_disk_requests = 0, later_requests = 0,
              first_backtest_requests = 0;
  for (int round = 0; round < kRounds; ++round) {
    cache_folder.clear();
    FundSession cold{.endpoints = endpoints};  // a fresh run: nothing fetched yet
    Refresh first = timed_refresh(window, cold, server, &failures);
    FundSession data{.endpoints = endpoints};  // a second run: the quarter data on disk
    Refresh from_disk = timed_refresh(window, data, server, &failures);
    Refresh later = timed_refresh(window, data, server, &failures);
    Clock::time_point start = Clock::now();
    for (const Fetched<ReplyBody>& reply : fetch_all(first.backtest_requests)) {
      failures += reply.failed();
    }
    backtests.push_back(seconds_since(start));
    start = Clock::now();
    failures += bench::bare_get(floor_url).find("\"success\":true") == std::string::npos;
    double floor = seconds_since(start);
    firsts.push_back(first.seconds);
    from_disks.push_back(from_disk.seconds);
    laters.push_back(later.seconds);
    floors.push_back(floor);
    ratios.push_back(later.seconds / floor);
    first_requests = first.requests;
    first_backtest_requests = first.backtest_requests.size();
    from_disk_requests = from_disk.requests;
    later_requests = later.requests;
    std::printf(
        "round %d: first refresh %.3f s (%zu requests), from disk %.3f s (%zu requests), "
        "refresh %.3f s (%zu requests), round trip %.3f s\n",
        round + 1, first.seconds, first.requests, from_disk.seconds, from_disk.requests,
        later.seconds, later.requests, floor);
  }
  server.set_delay(std::chrono::milliseconds{0});

  std::printf(
      "refresh of %d funds, %d without a service estimate (%d feeders), %lld ms per reply "
      "(median of %d):\n",
      kFunds, kWithoutEstimate, kFeeders, static_cast<long long>(kDelay.count()), kRounds);
  std::printf("  first refresh, nothing on disk: %.3f s, %zu requests\n", median(firsts),
              first_requests);
  std::printf("  first refresh of a second run, quarter data on disk: %.3f s, %zu requests\n",
              median(from_disks), from_disk_requests);
  std::printf("  refresh with holdings fetched: %.3f s, %zu requests\n", median(laters),
              later_requests);
  std::printf("one round trip of a bare libcurl GET of the valuation reply: %.3f s\n",
              median(floors));
  std::printf("  the back-test's own requests alone, together: %.3f s, %zu requests\n",
              median(backtests), first_backtest_requests);
  std::printf("first refresh/one round trip ratio: %.1f (the back-test included)\n",
              median(firsts) / median(floors));
  std::printf("back-test requests/one round trip ratio: %.1f\n",
              median(backtests) / median(floors));
  std::printf("first refresh from disk/one round trip ratio: %.1f\n",
              median(from_disks) / median(floors));
  if (failures > 0) std::printf("rows without an estimate: %d\n", failures);
  std::printf("holdings refresh/one round trip ratio: %.3f\n", median(ratios));
  server.stop();
  curl_global_cleanup();
  return failures == 0 ? 0 : 1;
}
