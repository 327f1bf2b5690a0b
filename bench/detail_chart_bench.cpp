// A click on a fund with ten holdings in the default build, its holdings page
// and allocation already kept for the run, against the sample data server
// adding 20 ms to every reply: the quote request, the overview and eleven
// minute requests (its ten holdings' and the market index's; each a round
// trip), then the drawn chart, the filled holdings
// and the overview. The floor is one round trip: a bare libcurl GET of the
// fund's overview page with the same delay. Runs the real window offscreen;
// each timing includes the paint that shows the result. Aim: at most 15.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bare_curl.h"
#include "cache_folder.h"
#include "detail/fund_detail.h"
#include "funddata/fund_session.h"
#include "funddata/overview_service.h"
#include "listview/report_list.h"
#include "platform/application.h"
#include "platform/events.h"
#include "sample_server/sample_server.h"
#include "timing.h"

namespace {

using bench::Clock;
using bench::median;
using bench::seconds_since;
constexpr int kRounds = 7;
constexpr std::chrono::milliseconds kDelay{20};
// A generated sample fund holding ten securities.
const char kCode[] = "940001";

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::OwnCacheFolder cache_folder;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  platform::Application application;
  sample::SampleServer server;
  if (!server.start()) {
    std::fprintf(stderr, "detail_chart_bench: the sample server did not start\n");
    return 1;
  }
  FundSession data{.endpoints = {.valuation = server.http_base(),
                                 .holdings = server.http_base(),
                                 .stock_quote = server.https_base(),
                                 .fund_app = server.http_base(),
                                 .overview = server.http_base(),
                                 .quote_history = server.http_base()}};
  MainWindow window;
  window.window.show();
  DetailLoads loads;
  DetailPanel panel{.window = window.window,
                    .chart = window.图片框1,
                    .holdings = window.超级列表框2,
                    .overview = window.标签3,
                    .loads = loads};
  const DetailFund fund{.code = kCode, .name = {}};

  // The first click keeps the holdings page and the allocation for the run.
  load_fund_detail(panel, data, fund);
  platform::process_pending_events();
  const std::string floor_url = overview_url(data.endpoints, kCode);
  bench::bare_get(floor_url);
  server.set_delay(kDelay);

  int failures = 0;
  std::size_t requests = 0;
  std::vector<double> clicks, floors;
  for (int round = 0; round < kRounds; ++round) {
    data.minute_prices = MinutePriceCache{};  // a minute later: every minute price asked again
    server.clear_requests();
    Clock::time_point start = Clock::now();
    load_fund_detail(panel, data, fund);
    platform::process_pending_events();
    clicks.push_back(seconds_since(start));
    requests = server.requests().size();
    failures += !window.图片框1.has_picture() || list_row_count(window.超级列表框2) != 10;
    start = Clock::now();
    failures += bench::bare_get(floor_url).empty();
    floors.push_back(seconds_since(start));
  }
  server.set_delay(std::chrono::milliseconds{0});

  std::printf(
      "click on a fund with ten holdings, %lld ms per reply (median of %d): %.3f s, "
      "%zu requests\n",
      static_cast<long long>(kDelay.count()), kRounds, median(clicks), requests);
  std::printf("one round trip of a bare libcurl GET of the overview page: %.3f s\n",
              median(floors));
  if (failures > 0) std::printf("clicks without the chart or the ten holdings: %d\n", failures);
  std::printf("detail with chart/one round trip ratio: %.1f\n", median(clicks) / median(floors));
  server.stop();
  curl_global_cleanup();
  return failures == 0 ? 0 : 1;
}
