#include "app/estimate_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/tab_separated.h"
#include "funddata/market_clock.h"
#include "text/characters.h"
#include "text/gbk_literal.h"
#include "text/number.h"

namespace {

constexpr std::size_t kLongestTime = 32;
constexpr double kLargestNumber = 10000.0;
constexpr int kRecentDays = 20;
constexpr int kDecimals = 4;
constexpr std::string_view kHeader = "code\tday\testimate\ttime\tsource\tpublished\n";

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

// Where each field is on a line: the column of each name, -1 for a column
// the file has not. The order estimate_record_text writes, unless a header
// says otherwise.
struct Layout {
  int code = 0, day = 1, estimate = 2, time = 3, source = 4, published = 5;
  int fields = 6;  // the fields a line needs
};

// The layout a header line names; nothing for a line that is no header
// (it does not start with the code column) or lacks the code or day.
std::optional<Layout> header_layout(std::string_view line) {
  if (!line.starts_with("code\t")) return std::nullopt;
  Layout layout{.code = -1, .day = -1, .estimate = -1, .time = -1, .source = -1, .published = -1};
  std::vector<std::string_view> names = tab_fields(line, 64);
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    const std::pair<std::string_view, int*> columns[] = {
        {"code", &layout.code}, {"day", &layout.day},       {"estimate", &layout.estimate},
        {"time", &layout.time}, {"source", &layout.source}, {"published", &layout.published}};
    for (auto [name, column] : columns) {
      if (names[i] == name && *column < 0) *column = i;
    }
  }
  if (layout.code < 0 || layout.day < 0) return std::nullopt;
  layout.fields = 1 + std::max({layout.code, layout.day, layout.estimate, layout.time,
                                layout.source, layout.published});
  return layout;
}

// One line of the file; nothing when it is not well formed.
std::optional<RecordedDay> read_line(std::string_view line, const Layout& layout,
                                     std::string_view& code) {
  std::vector<std::string_view> fields = tab_fields(line, layout.fields);
  if (static_cast<int>(fields.size()) < layout.fields) return std::nullopt;
  auto field = [&](int column) { return column < 0 ? std::string_view() : fields[column]; };
  code = field(layout.code);
  if (!is_file_fund_code(code) || !valid_day(field(layout.day))) return std::nullopt;
  RecordedDay day{.day = Text(field(layout.day))};
  std::string_view estimate = field(layout.estimate), time = field(layout.time),
                   source = field(layout.source);
  if (!estimate.empty()) {
    day.estimate = number_field(estimate);
    if (!day.estimate || !valid_time(time)) return std::nullopt;
    if (!source.empty()) {
      day.source = source_of_record_name(source);
      if (!day.source) return std::nullopt;
    }
    day.estimate_time = Text(time);
  } else if (!time.empty() || !source.empty()) {
    return std::nullopt;
  }
  if (!field(layout.published).empty()) {
    day.published = number_field(field(layout.published));
    if (!day.published) return std::nullopt;
  }
  if (!day.estimate && !day.published) return std::nullopt;
  return day;
}

}  // namespace

bool EstimateRecord::merge_estimate(const Text& code, const Text& day, double growth,
                                    const Text& time, EstimateSource source) {
  if (!is_file_fund_code(code) || !valid_day(day) || !valid_number(growth) || !valid_time(time) ||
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
  if (!is_file_fund_code(code) || !valid_day(day) || !valid_number(change)) return false;
  RecordedDay* entry = day_entry(funds_[code], day);
  if (entry == nullptr) return false;
  if (entry->published == rounded(change)) return false;
  entry->published = rounded(change);
  return true;
}

bool is_closing_estimate(const RecordedDay& day) {
  const Text& time = day.estimate_time;
  if (!day.estimate || time.size() < 16 || time[10] != ' ' || !valid_day(time.substr(0, 10))) {
    return false;
  }
  int order = time.compare(0, 10, day.day);
  return order > 0 || (order == 0 && time.compare(11, 5, "15:00") >= 0);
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
  bool shown_changed = false;
  if (values.source == EstimateSource::kPublished) {
    shown_changed = record.merge_published(code, stamp_day(values.gztime), *values.growth);
  } else if (values.closing) {
    shown_changed = record.merge_estimate(code, values.value_date, *values.growth, values.gztime,
                                          values.source);
  }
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
  Layout layout;
  bool first_line = true;
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    // A last line without its line end is what a cut-short write leaves:
    // its last number may be cut too, so it is not read.
    if (end == std::string_view::npos) break;
    std::string_view line = content.substr(0, end);
    content = content.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (std::exchange(first_line, false)) {
      if (std::optional<Layout> named = header_layout(line)) {
        layout = *named;
        continue;
      }
    }
    std::string_view code;
    std::optional<RecordedDay> day = read_line(line, layout, code);
    if (!day) continue;
    if (days == nullptr || code != current_code) {
      auto found = record.funds_.find(Text(code));
      if (found == record.funds_.end()) {
        if (record.funds_.size() >= kMostFundsInFile) continue;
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
        if (day.source) text += source_record_name(*day.source);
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
  EstimateDeviation deviation;
  double total = 0;
  // Newest first, the trading days with a closing estimate and the change.
  for (auto day = days.rbegin(); day != days.rend() && deviation.days < kRecentDays; ++day) {
    if (!day->published || !is_closing_estimate(*day)) continue;
    total += std::fabs(*day->estimate - *day->published);
    ++deviation.days;
  }
  if (deviation.days > 0) deviation.mean = total / deviation.days;
  return deviation;
}

Text deviation_line(const EstimateDeviation& deviation) {
  if (deviation.days == 0) return gbk("估值偏差:暂无记录");
  return gbk("估值偏差:近") + std::to_string(deviation.days) + gbk("个交易日平均") +
         fixed_number_text(deviation.mean, 2) + gbk("个百分点");
}
