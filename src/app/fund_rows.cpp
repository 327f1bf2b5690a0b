#include "app/fund_rows.h"

#include <cmath>
#include <limits>

#include "funddata/market_clock.h"
#include "funddata/source_chooser.h"
#include "listview/cell_colours.h"
#include "listview/report_list.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "text/fund_code.h"
#include "text/gbk_literal.h"
#include "text/number.h"

namespace {

constexpr Colour kRisingText = 0xFFFFFF;
constexpr Colour kRisingBackground = 0x0000FF;
constexpr Colour kOtherText = 0x000000;
constexpr Colour kOtherBackground = 0x00FF00;

void notice(const char* utf8_text) { platform::message_box(gbk(utf8_text), gbk("提示信息")); }

// A refusal of add_fund_row: its box, unless the caller's cap holds it back.
void refusal_notice(const AddOptions& options, const char* utf8_text) {
  if (options.notices == nullptr || options.notices->allow()) notice(utf8_text);
}

Text growth_cell(const FundEstimate& estimate) { return estimate.gszzl + gbk("%"); }

// Finds the row of `code` again and writes one cell of it; nothing when the
// code is no longer listed.
void write_cell(ReportList& list, const Text& code, int column, const Text& text) {
  list_set_cell(list, list_find_row(list, code), column, text);
}

// Writes the four value cells of the row of `code`, finding it again before
// each write.
void write_values(ReportList& list, const Text& code, const FundEstimate& estimate) {
  write_cell(list, code, fund_column::kEstimatedValue, estimate.gsz);
  write_cell(list, code, fund_column::kGrowth, growth_cell(estimate));
  write_cell(list, code, fund_column::kNetValue, estimate.dwjz);
  write_cell(list, code, fund_column::kTime, time_cell(estimate));
}

// Keeps what a row now shows: its values in `record` (when given), and in
// the session's shown rows. Nothing for a failure.
void note_shown_values(FundSession& session, EstimateRecordFile* record, const Text& code,
                       const Fetched<FundEstimate>& estimate) {
  if (record != nullptr) record->note_row_values(code, estimate);
  if (estimate) session.shown.note_row(code, *estimate);
}

}  // namespace

Text time_cell(const FundEstimate& estimate) {
  // A published row without a date has nothing to mark.
  if (estimate.gztime.empty() && estimate.source == EstimateSource::kPublished) return {};
  // An estimate of a value dated another day than its newest quote (a
  // feeder priced at New York's close, a fund of US stocks) shows that
  // value's date.
  if (estimate.source != EstimateSource::kPublished && !estimate.value_date.empty() &&
      estimate.value_date != stamp_day(estimate.gztime)) {
    return estimate.value_date + source_marker(estimate.source);
  }
  return estimate.gztime + source_marker(estimate.source);
}

std::vector<Text> listed_codes(const MainWindow& window) {
  const ReportList& list = window.超级列表框1;
  std::vector<Text> codes;
  int rows = list_row_count(list);
  for (int row = 0; row < rows; ++row)
    codes.push_back(list_get_cell(list, row, fund_column::kCode));
  return codes;
}

EstimateRecordFile* row_record(const EventContext& context) {
  return uses_per_fund_estimates(context.session.endpoints) ? nullptr : &context.record;
}

AddResult add_fund_row(MainWindow& window, FundSession& session, const Text& code,
                       const AddOptions& options) {
  Fetched<FundEstimate> estimate = Fetched<FundEstimate>::failure();
  fetch_estimates_in_turn(
      session, 1, [&](int) { return std::optional<Text>(code); },
      [&](const Text&, const Fetched<FundEstimate>& fetched) { estimate = fetched; });
  return add_fetched_fund_row(window, session, code, estimate, options);
}

AddResult add_fetched_fund_row(MainWindow& window, FundSession& session, const Text& code,
                               const Fetched<FundEstimate>& fetched, const AddOptions& options) {
  ReportList& list = window.超级列表框1;
  const FundEstimate& estimate = fetched.value();
  if (estimate.name.empty() && fetched.failed() && options.list_unanswered &&
      list_find_row(list, code) < 0) {
    list_insert_row(list, 0, code);
    return AddResult::kUnanswered;
  }
  if (estimate.name.empty()) {
    refusal_notice(options, "基金代码有误！");
    return AddResult::kBadCode;
  }
  if (list_find_row(list, code) >= 0) {
    refusal_notice(options, "添加过了！");
    return AddResult::kAlreadyPresent;
  }
  list_insert_row(list, 0, code);
  write_cell(list, code, fund_column::kName, estimate.name);
  write_values(list, code, estimate);
  note_shown_values(session, options.record, code, fetched);
  return AddResult::kAdded;
}

void recolour_fund_list(MainWindow& window) {
  ReportList& list = window.超级列表框1;
  clear_cell_colours(window.window, &list);
  int rows = list_row_count(list);
  for (int row = 0; row < rows; ++row) colour_fund_row(window, row);
}

void colour_fund_row(MainWindow& window, int row) {
  ReportList& list = window.超级列表框1;
  bool rising = is_rising(list_get_cell(list, row, fund_column::kGrowth));
  // The holding's cells follow the sign of its profit where it has one.
  Text profit = list_get_cell(list, row, fund_column::kTodayProfit);
  bool profit_rising = profit.empty() ? rising : is_rising(profit);
  for (int column = 0; column < fund_column::kCount; ++column) {
    bool up = column >= fund_column::kHeldShares ? profit_rising : rising;
    set_cell_colour(window.window, list, row, column, up ? kRisingText : kOtherText,
                    up ? kRisingBackground : kOtherBackground);
  }
}

int refresh_period_ms(const Text& seconds_text) {
  double period = static_cast<double>(text_to_integer(seconds_text)) * 1000.0;
  constexpr double kLargest = std::numeric_limits<int>::max();
  constexpr double kSmallest = std::numeric_limits<int>::min();
  if (period > kLargest) return std::numeric_limits<int>::max();
  if (period < kSmallest) return std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(period));
}

void initialise_window(const EventContext& context) {
  recolour_fund_list(context.window);
  apply_refresh_interval(context);
}

void add_watched_fund(const EventContext& context) {
  Text code = context.window.编辑框1.text();
  if (code.size() != kTypedFundCodeBytes) {
    notice("基金代码有误！");
    return;
  }
  EstimateRecordFile* record = row_record(context);
  if (add_fund_row(context.window, context.session, code, {.record = record}) !=
      AddResult::kBadCode) {
    recolour_fund_list(context.window);
  }
  if (record != nullptr) record->save_if_changed();
}

namespace {

void refresh_rows(const EventContext& context) {
  ReportList& list = context.window.超级列表框1;
  // With the per-fund service each code is read just before its request:
  // rows removed by a handler that ran during an earlier request leave
  // positions past the end, with no code there to refresh. With batches all
  // codes are read at once; rows removed during the requests find no row to
  // write, rows added meanwhile wait for the next refresh.
  auto code_at = [&](int position) -> std::optional<Text> {
    if (position >= list_row_count(list)) return std::nullopt;
    return list_get_cell(list, position, fund_column::kCode);
  };
  EstimateRecordFile* record = row_record(context);
  fetch_estimates_in_turn(context.session, list_row_count(list), code_at,
                          [&](const Text& code, const Fetched<FundEstimate>& estimate) {
                            // A failed request leaves the row as it was.
                            if (estimate.failed()) return;
                            // A row an import listed while its request failed
                            // gets its name from the first answer.
                            int row = list_find_row(list, code);
                            if (row >= 0 && list_get_cell(list, row, fund_column::kName).empty()) {
                              list_set_cell(list, row, fund_column::kName, estimate->name);
                            }
                            write_values(list, code, *estimate);
                            note_shown_values(context.session, record, code, estimate);
                          });
  recolour_fund_list(context.window);
  if (record != nullptr) record->save_if_changed();
}

}  // namespace

void refresh_all_funds(const EventContext& context) {
  WindowRuns& runs = context.runs;
  if (runs.refresh_running) {
    runs.refresh_again = true;
    return;
  }
  const RunningFlag running(runs.refresh_running);
  do {
    runs.refresh_again = false;
    refresh_rows(context);
    // Input held while this refresh waited runs now that its rows are
    // written, while it still counts as running: of the refresh clicks and
    // ticks among it, and of those that come meanwhile, all ask for the
    // same one more refresh.
    platform::deliver_held_input();
  } while (runs.refresh_again);
}

void apply_refresh_interval(const EventContext& context) {
  context.window.时钟1.set_period(refresh_period_ms(context.window.编辑框2.text()));
}

void remove_selected_fund(const EventContext& context) {
  ReportList& list = context.window.超级列表框1;
  std::vector<int> selected = list_selected_rows(list);
  if (selected.empty()) return;
  const Text code = list_get_cell(list, selected.front(), fund_column::kCode);
  list_delete_row(list, selected.front());
  context.session.shown.forget_row(code);
  // Colours are recorded by position; recolour so each row keeps its own.
  recolour_fund_list(context.window);
}
