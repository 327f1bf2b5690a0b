#include "app/estimate_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "funddata/market_clock.h"
#include "text/characters.h"
#include "text/gbk_literal.h"
#include "text/number.h"

namespace {

constexpr std::size_t kLongestCode = 16;
constexpr std::size_t kLongestTime = 32;
constexpr double kLargestNumber = 10000.0;
constexpr std::size_t kRecentDays = 20;
// Far more funds than any watch list holds: a damaged or made-up file of
// millions of codes cannot fill the memory.
constexpr std::size_t kMostFunds = 5000;
constexpr int kDecimals = 4;
constexpr std::string_view kHeader = "code\tday\testimate\ttime\tsource\tpublished\n";

bool valid_code(std::string_view code) {
  if (code.empty() || code.size() > kLongestCode) return false;
  return std::all_of(code.begin(), code.end(), is_ascii_letter_or_digit);
}

// "YYYY-MM-DD" with a month of 01 to 12 and a day of 01 to 31: texts that
// sort as their dates do.
bool valid_day(std::string_view day) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!is_ascii_digit(day[i])) return false;
  }
  int month = (day[5] - '0') * 10 + (day[6] - '0');
  int of_month = (day[8] - '0') * 10 + (day[9] - '0');
  return month >= 1 && month <= 12 && of_month >= 1 && of_month <= 31;
}

// Printable ASCII without tabs: what a line can carry as it is.
bool valid_time(std::string_view time) {
  if (time.size() > kLongestTime) return false;
  return std::all_of(time.begin(), time.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool valid_number(double value) {
  return std::isfinite(value) && std::fabs(value) <= kLargestNumber;
}

// Four decimals, so a number read back from the file equals the one kept.
double rounded(double value) {
  constexpr double kScale = 10000.0;
  return std::round(value * kScale) / kScale;
}

// A whole field as a plain decimal number ("-0.52", "1.2500"); nothing for
// anything else, "nan" and "inf" included.
std::optional<double> number_field(std::string_view field) {
  if (field.empty()) return std::nullopt;
  if (!is_ascii_digit(field[0]) && field[0] != '-') return std::nullopt;
  double value = 0;
  auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != field.data() + field.size() || !valid_number(value)) {
    return std::nullopt;
  }
  return rounded(value);
}

bool by_day(const RecordedDay& a, const RecordedDay& b) { return a.day < b.day; }

// The later day's known fields over the earlier one's.
void fill_from(RecordedDay& kept, const RecordedDay& later) {
  if (later.estimate) {
    kept.estimate = later.estimate;
    kept.estimate_time = later.estimate_time;
    kept.source = later.source;
  }
  if (later.published) kept.published = later.published;
}

// Days in order, one entry per day (later entries filling earlier ones), the
// newest kDaysPerFund only.
void settle(std::vector<RecordedDay>& days) {
  if (!std::is_sorted(days.begin(), days.end(), by_day)) {
    std::stable_sort(days.begin(), days.end(), by_day);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (kept > 0 && days[kept - 1].day == days[i].day) {
      fill_from(days[kept - 1], days[i]);
    } else {
      if (kept != i) days[kept] = std::move(days[i]);
      ++kept;
    }
  }
  days.resize(kept);
  if (days.size() > EstimateRecord::kDaysPerFund) {
    days.erase(days.begin(), days.end() - EstimateRecord::kDaysPerFund);
  }
}

// The day of `day` in `days` (sorted), made when missing; nullptr when it
// would be older than every kept day of a full record.
RecordedDay* day_entry(std::vector<RecordedDay>& days, const Text& day) {
  auto at =
      std::lower_bound(days.begin(), days.end(), day,
                       [](const RecordedDay& d, const Text& wanted) { return d.day < wanted; });
  if (at != days.end() && at->day == day) return &*at;
  bool full = days.size() >= EstimateRecord::kDaysPerFund;
  if (full && at == days.begin()) return nullptr;
  std::size_t index = static_cast<std::size_t>(at - days.begin());
  days.insert(at, RecordedDay{.day = day});
  if (full) {
    days.erase(days.begin());  // the oldest day makes room
    --index;
  }
  return &days[index];
}

// One line of the file; nothing when it is not well formed.
std::optional<RecordedDay> read_line(std::string_view line, std::string_view& code) {
  std::string_view fields[6];
  int count = 0;
  for (std::size_t start = 0; count < 6; ++count) {
    std::size_t tab = line.find('\t', start);
    fields[count] = line.substr(start, tab - start);
    if (tab == std::string_view::npos) {
      ++count;
      break;
    }
    start = tab + 1;
  }
  if (count < 6) return std::nullopt;
  code = fields[0];
  if (!valid_code(code) || !valid_day(fields[1])) return std::nullopt;
  RecordedDay day{.day = Text(fields[1])};
  if (!fields[2].empty()) {
    day.estimate = number_field(fields[2]);
    if (!day.estimate || !valid_time(fields[3])) return std::nullopt;
    std::optional<EstimateSource> source = source_of_record_name(fields[4]);
    if (!source) return std::nullopt;
    day.source = *source;
    day.estimate_time = Text(fields[3]);
  } else if (!fields[3].empty() || !fields[4].empty()) {
    return std::nullopt;
  }
  if (!fields[5].empty()) {
    day.published = number_field(fields[5]);
    if (!day.published) return std::nullopt;
  }
  if (!day.estimate && !day.published) return std::nullopt;
  return day;
}

}  // namespace

bool EstimateRecord::merge_estimate(const Text& code, const Text& day, double growth,
                                    const Text& time, EstimateSource source) {
  if (!valid_code(code) || !valid_day(day) || !valid_number(growth) || !valid_time(time) ||
      source_record_name(source).empty()) {
    return false;
  }
  RecordedDay* entry = day_entry(funds_[code], day);
  if (entry == nullptr) return false;
  RecordedDay updated = *entry;
  updated.estimate = rounded(growth);
  updated.estimate_time = time;
  updated.source = source;
  if (updated == *entry) return false;
  *entry = std::move(updated);
  return true;
}

bool EstimateRecord::merge_published(const Text& code, const Text& day, double change) {
  if (!valid_code(code) || !valid_day(day) || !valid_number(change)) return false;
  RecordedDay* entry = day_entry(funds_[code], day);
  if (entry == nullptr) return false;
  if (entry->published == rounded(change)) return false;
  entry->published = rounded(change);
  return true;
}

std::span<const RecordedDay> EstimateRecord::days(const Text& code) const {
  auto found = funds_.find(code);
  if (found == funds_.end()) return {};
  return found->second;
}

bool record_row_values(EstimateRecord& record, const Text& code,
                       const Fetched<FundEstimate>& fetched) {
  if (fetched.failed()) return false;
  const FundEstimate& values = fetched.value();
  // Every answer of today's services carries the last published change with
  // its date, whatever the row shows: it is that day's published change.
  bool changed = false;
  if (values.published_change && values.pdate.size() == 10) {
    changed = record.merge_published(code, values.pdate, *values.published_change);
  }
  if (!values.growth) return changed;
  const Text day = stamp_day(values.gztime);
  bool shown_changed =
      values.source == EstimateSource::kPublished
          ? record.merge_published(code, day, *values.growth)
          : record.merge_estimate(code, day, *values.growth, values.gztime, values.source);
  return shown_changed || changed;
}

EstimateRecord read_estimate_record(std::string_view content) {
  EstimateRecord record;
  // Lines of one fund come together in a file this program wrote: the fund's
  // entry is found once for the run of them. Each fund's days are settled
  // whenever they grow well past the kept number, so a long damaged file
  // never holds more than that per fund in memory.
  std::vector<RecordedDay>* days = nullptr;
  std::string_view current_code;
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    // A last line without its line end is what a cut-short write leaves:
    // its last number may be cut too, so it is not read.
    if (end == std::string_view::npos) break;
    std::string_view line = content.substr(0, end);
    content = content.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view code;
    std::optional<RecordedDay> day = read_line(line, code);
    if (!day) continue;
    if (days == nullptr || code != current_code) {
      auto found = record.funds_.find(Text(code));
      if (found == record.funds_.end()) {
        if (record.funds_.size() >= kMostFunds) continue;
        found = record.funds_.emplace(Text(code), std::vector<RecordedDay>{}).first;
      }
      days = &found->second;
      current_code = code;
    }
    days->push_back(std::move(*day));
    if (days->size() >= 2 * EstimateRecord::kDaysPerFund) settle(*days);
  }
  for (auto& [code, fund_days] : record.funds_) settle(fund_days);
  return record;
}

Text estimate_record_text(const EstimateRecord& record) {
  Text text(kHeader);
  for (const auto& [code, days] : record.funds()) {
    for (const RecordedDay& day : days) {
      text += code;
      text += '\t';
      text += day.day;
      text += '\t';
      if (day.estimate) {
        text += fixed_number_text(*day.estimate, kDecimals);
        text += '\t';
        text += day.estimate_time;
        text += '\t';
        text += source_record_name(day.source);
      } else {
        text += "\t\t";
      }
      text += '\t';
      if (day.published) text += fixed_number_text(*day.published, kDecimals);
      text += '\n';
    }
  }
  return text;
}

EstimateDeviation estimate_deviation(const EstimateRecord& record, const Text& code) {
  std::span<const RecordedDay> days = record.days(code);
  if (days.size() > kRecentDays) days = days.last(kRecentDays);
  EstimateDeviation deviation;
  double total = 0;
  for (const RecordedDay& day : days) {
    if (!day.estimate || !day.published) continue;
    total += std::fabs(*day.estimate - *day.published);
    ++deviation.days;
  }
  if (deviation.days > 0) deviation.mean = total / deviation.days;
  return deviation;
}

Text deviation_line(const EstimateDeviation& deviation) {
  if (deviation.days == 0) return gbk("估值偏差:暂无记录");
  return gbk("估值偏差:近") + std::to_string(deviation.days) + gbk("日平均") +
         fixed_number_text(deviation.mean, 2) + gbk("个百分点");
}
