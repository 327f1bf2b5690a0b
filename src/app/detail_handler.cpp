#include "app/detail_handler.h"

#include <vector>

#include "app/fund_rows.h"
#include "app/portfolio_profit.h"
#include "detail/fund_detail.h"
#include "detail/fund_overview.h"
#include "listview/report_list.h"
#include "platform/message_box.h"
#include "text/gbk_literal.h"

namespace {

// `line` followed by the fund's holding (held value, cost and gain against
// the row's last values), read when the overview is written.
std::function<Text(const Text&)> with_holding_lines(std::function<Text(const Text&)> line,
                                                    const EventContext& context) {
  const PortfolioFile* portfolio = &context.portfolio;
  const FundSession* session = &context.session;
  return [line = std::move(line), portfolio, session](const Text& code) {
    Text text = line ? line(code) : Text();
    const PortfolioEntry* entry = portfolio->portfolio().find(code);
    const FundEstimate* values = session->shown.last_row(code);
    Text held =
        entry == nullptr ? Text() : holding_overview(*entry, values ? *values : FundEstimate{});
    if (!held.empty()) text += (text.empty() ? "" : "\r\n") + held;
    return text;
  };
}

}  // namespace

void show_fund_detail(const EventContext& context) {
  MainWindow& w = context.window;
  std::vector<int> selected = list_selected_rows(w.超级列表框1);
  if (selected.empty()) {
    platform::message_box(gbk("先多添加些关注呗！"), gbk("友情提示"));
    return;
  }
  const int row = selected.front();
  DetailFund fund{.code = list_get_cell(w.超级列表框1, row, fund_column::kCode),
                  .name = list_get_cell(w.超级列表框1, row, fund_column::kName)};
  // The back-test's line and the record's mean gap, read when the overview
  // is written (after the load's requests, which may have let a refresh
  // add to them).
  const EstimateRecordFile* record = row_record(context);
  const FundSession* session = &context.session;
  std::function<Text(const Text&)> overview_line = [record, session](const Text& code) {
    Text lines;
    if (const FundBackTest* backtest = session->back_tests.find(code)) {
      lines = backtest_line(backtest->choice);
    }
    if (record != nullptr) {
      lines += (lines.empty() ? "" : "\r\n") +
               deviation_line(estimate_deviation(record->record(), code));
    }
    return lines;
  };
  overview_line = with_holding_lines(std::move(overview_line), context);
  load_fund_detail(DetailPanel{.window = w.window,
                               .chart = w.图片框1,
                               .holdings = w.超级列表框2,
                               .overview = w.标签3,
                               .loads = context.runs.detail_loads},
                   context.session, fund, {.overview_line = overview_line});
}
