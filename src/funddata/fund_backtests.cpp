#include "funddata/fund_backtests.h"

#include <utility>

#include "funddata/backtest.h"
#include "funddata/daily_close_service.h"
#include "funddata/fetch.h"
#include "funddata/market_clock.h"
#include "funddata/net_value_history_service.h"

namespace {

// Sets `into` to the reply of `request` kept in `disk` when it was fetched
// on today's China day and reads; else to a failure, and adds the request
// to `batch`, whose run sets `into` to what `read` gives of an answered
// reply and keeps that reply on disk. `disk` and `into` must outlive the
// batch's run.
template <typename Value>
void ask_for_today(FetchBatch& batch, DiskCache& disk, FetchRequest request,
                   Fetched<Value> (*read)(const Utf8Text&), std::int64_t now,
                   Fetched<Value>& into) {
  const CachedReply* kept = disk.find(request.url);
  if (kept != nullptr && china_day(kept->fetched_at) == china_day(now)) {
    Fetched<Value> read_kept = read(Utf8Text(kept->body));
    if (read_kept) {
      into = std::move(read_kept);
      return;
    }
  }
  into = Fetched<Value>::failure();
  Text url = request.url;
  batch.add(std::move(request), [&disk, &into, url, now, read](const Fetched<ReplyBody>& reply) {
    Fetched<Value> outcome = read_json_reply(reply, read);
    if (outcome.failed()) return;
    disk.put(url, {.body = reply->bytes(), .fetched_at = now});
    into = std::move(outcome);
  });
}

}  // namespace

void FundBackTests::update(const std::vector<ModelToTest>& funds, const Endpoints& endpoints,
                           std::int64_t now) {
  const std::int64_t today = china_day(now);
  std::vector<const ModelToTest*> due;
  for (const ModelToTest& fund : funds) {
    auto built = built_.find(fund.code);
    if (built == built_.end() || built->second.day != today) due.push_back(&fund);
  }
  if (due.empty()) return;

  std::map<Text, Fetched<PublishedHistory>> histories;  // by code
  std::map<Text, Fetched<DailyCloses>> closes;          // by secid
  FetchBatch batch;
  for (const ModelToTest* fund : due) {
    auto [history, new_code] = histories.emplace(fund->code, Fetched<PublishedHistory>::failure());
    if (new_code) {
      ask_for_today(batch, histories_, net_value_history_request(endpoints, fund->code),
                    read_net_value_history, now, history->second);
    }
    for (const Text& secid : quoted_secids(fund->model)) {
      auto [secid_closes, new_secid] = closes.emplace(secid, Fetched<DailyCloses>::failure());
      if (!new_secid) continue;
      ask_for_today(batch, closes_, daily_closes_request(endpoints, secid), read_daily_closes, now,
                    secid_closes->second);
    }
  }
  batch.run();
  histories_.save(now);
  closes_.save(now);

  for (const ModelToTest* fund : due) {
    const Fetched<PublishedHistory>& history = histories.at(fund->code);
    if (history.failed()) continue;
    ClosesBySecid fund_closes;
    bool answered = true;
    for (const Text& secid : quoted_secids(fund->model)) {
      const Fetched<DailyCloses>& secid_closes = closes.at(secid);
      answered = answered && !secid_closes.failed();
      fund_closes[secid] = secid_closes.value();
    }
    if (!answered) continue;
    std::vector<BackTestDay> days =
        back_test({.model = fund->model, .history = *history, .closes = fund_closes});
    built_.insert_or_assign(
        fund->code,
        FundBackTest{.day = today, .choice = choose_calibration(observations_of(days))});
  }
}

const FundBackTest* FundBackTests::find(const Text& code) const {
  auto found = built_.find(code);
  return found == built_.end() ? nullptr : &found->second;
}

void FundBackTests::calibrate(const Text& code, EstimateModel& model) const {
  const FundBackTest* test = find(code);
  model.calibration = test != nullptr ? test->choice.calibration : std::nullopt;
}
