#include "app/portfolio_view.h"

#include <vector>

#include "app/fund_rows.h"
#include "app/portfolio_profit.h"
#include "funddata/market_clock.h"
#include "listview/report_list.h"

namespace {

// Writes `text` into a cell that holds another; true when it did.
bool update_cell(ReportList& list, int row, int column, const Text& text) {
  if (list_get_cell(list, row, column) == text) return false;
  list_set_cell(list, row, column, text);
  return true;
}

Text china_now(const EventContext& context) { return china_time_text(context.session.clock.now()); }

// The listed funds, top row first, with their last values and holdings.
std::vector<ListedFund> listed_funds(const EventContext& context) {
  ReportList& list = context.window.超级列表框1;
  std::vector<ListedFund> funds;
  int rows = list_row_count(list);
  funds.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    Text code = list_get_cell(list, row, fund_column::kCode);
    funds.push_back(ListedFund{.code = code,
                               .name = list_get_cell(list, row, fund_column::kName),
                               .values = context.session.shown.last_row(code),
                               .entry = context.portfolio.portfolio().find(code)});
  }
  return funds;
}

}  // namespace

void show_portfolio(const EventContext& context) {
  MainWindow& window = context.window;
  ReportList& list = window.超级列表框1;
  std::vector<ListedFund> funds = listed_funds(context);
  for (int row = 0; row < static_cast<int>(funds.size()); ++row) {
    const ListedFund& fund = funds[static_cast<std::size_t>(row)];
    Text profit = fund.values == nullptr ? Text() : profit_cell(fund.entry, *fund.values);
    bool changed = update_cell(list, row, fund_column::kHeldShares, shares_cell(fund.entry));
    changed = update_cell(list, row, fund_column::kTodayProfit, profit) || changed;
    if (changed) colour_fund_row(window, row);
  }
  const Text today = stamp_day(china_now(context));
  Text totals = totals_line(totals_of(funds, today));
  if (window.标签5.text() != totals) window.标签5.set_text(totals);
  context.reminders.check_thresholds(funds, today);
}

void toggle_daily_summary(const EventContext& context) {
  context.portfolio.set_daily_summary(context.window.选择框1.checked());
}

void remind_when_due(const EventContext& context) {
  if (!context.portfolio.portfolio().daily_summary) return;
  context.reminders.check_summary(listed_funds(context), china_now(context));
}
