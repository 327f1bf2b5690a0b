#include "funddata/intraday_curve.h"

#include <set>

IntradayCurve intraday_curve(const EstimateModel& model, const MinutePriceTable& prices) {
  // The parts with minute prices; the newest session among them.
  struct Track {
    const Text* secid;
    const std::vector<MinutePrice>* minutes;
    std::size_t next = 0;  // the first row not yet reached
  };
  Text date;
  for (const ModelPart& part : model.parts) {
    auto found = prices.find(part.secid);
    if (found == prices.end() || found->second == nullptr || found->second->minutes.empty()) {
      continue;
    }
    if (found->second->date > date) date = found->second->date;
  }
  IntradayCurve curve;
  if (date.empty()) return curve;

  std::vector<Track> tracks;
  std::set<int> marks;
  std::set<Text> tracked;
  for (const ModelPart& part : model.parts) {
    auto found = prices.find(part.secid);
    if (found == prices.end() || found->second == nullptr || found->second->date != date) continue;
    if (!tracked.insert(part.secid).second) continue;  // a secid listed twice has one track
    tracks.push_back({&found->first, &found->second->minutes});
    for (const MinutePrice& minute : found->second->minutes) marks.insert(minute.session_minute);
  }

  curve.date = date;
  ChangeTable changes;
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
