#include "funddata/intraday_curve.h"

#include <set>

#include "funddata/part_moves.h"

namespace {

// The minute prices of `secid` in `prices`; null when it has no rows.
const MinutePrices* series_of(const MinutePriceTable& prices, const Text& secid) {
  auto found = prices.find(secid);
  if (found == prices.end() || found->second == nullptr || found->second->minutes.empty()) {
    return nullptr;
  }
  return found->second.get();
}

}  // namespace

IntradayCurve intraday_curve(const EstimateModel& model, const CurveInput& input) {
  // The parts with minute prices, and the session day of each one's series.
  std::map<Text, const MinutePrices*> series;
  std::vector<PartSession> sessions;
  for (const ModelPart& part : model.parts) {
    const MinutePrices* rows = series_of(input.prices, part.secid);
    if (rows == nullptr) continue;
    if (!series.emplace(part.secid, rows).second) continue;  // listed twice
    sessions.push_back({.secid = part.secid, .session_day = rows->date});
  }
  MoveJudgement judgement = judge_moves(model, sessions, input.nav_date, input.now, input.seen);
  IntradayCurve curve;
  if (judgement.value_day.empty()) return curve;
  // The market index counts as it does for the row: through the home
  // market's session that moved, or 0 when its series is of another one.
  if (follows_market_index(model)) {
    const MinutePrices* index = series_of(input.prices, kMarketIndexSecid);
    if (index != nullptr && series.emplace(kMarketIndexSecid, index).second &&
        index->date == judgement.home_session) {
      judgement.moved.insert(kMarketIndexSecid);
    }
  }

  struct Track {
    const Text* secid;
    const std::vector<MinutePrice>* minutes;
    std::size_t next = 0;  // the first row not yet reached
  };
  std::vector<Track> tracks;
  std::set<int> marks;
  ChangeTable changes;
  for (const auto& [secid, prices] : series) {
    if (!judgement.moved.contains(secid)) {
      changes[secid] = 0;
    } else if (prices->date != judgement.home_session) {
      changes[secid] = prices->minutes.back().change_percent;
    } else {
      tracks.push_back({&secid, &prices->minutes});
      for (const MinutePrice& minute : prices->minutes) marks.insert(minute.session_minute);
    }
  }

  curve.date = judgement.home_session;
  for (int mark : marks) {
    for (Track& track : tracks) {
      while (track.next < track.minutes->size() &&
             (*track.minutes)[track.next].session_minute <= mark) {
        changes[*track.secid] = (*track.minutes)[track.next].change_percent;
        ++track.next;
      }
    }
    if (std::optional<double> growth = model_growth(model, changes)) {
      curve.points.push_back({.session_minute = mark, .change_percent = *growth});
    }
  }
  return curve;
}
