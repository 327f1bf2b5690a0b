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

// Adds `line` on a line of its own; an empty one adds nothing.
void add_line(Text& text, const Text& line) {
  if (line.empty()) return;
  if (!text.empty()) text += "\r\n";
  text += line;
}

// The overview's lines after the manager's, read when the overview is
// written (after the load's requests, which may have let a refresh add to
// them): the back-test's, the record's mean gap, and the fund's holding
// (held value, cost and gain against the row's last values).
std::function<Text(const Text&)> overview_lines(const EventContext& context) {
  const EstimateRecordFile* record = row_record(context);
  const FundSession* session = &context.session;
  const PortfolioFile* portfolio = &context.portfolio;
  return [record, session, portfolio](const Text& code) {
    Text lines;
    if (const FundBackTest* backtest = session->back_tests.find(code)) {
      add_line(lines, backtest_line(backtest->choice));
    }
    if (record != nullptr)
      add_line(lines, deviation_line(estimate_deviation(record->record(), code)));
    if (const PortfolioEntry* entry = portfolio->portfolio().find(code)) {
      const FundEstimate* values = session->shown.last_row(code);
      add_line(lines, holding_overview(*entry, values ? *values : FundEstimate{}));
    }
    return lines;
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
  load_fund_detail(DetailPanel{.window = w.window,
                               .chart = w.图片框1,
                               .holdings = w.超级列表框2,
                               .overview = w.标签3,
                               .loads = context.runs.detail_loads},
                   context.session, fund, {.overview_line = overview_lines(context)});
}
