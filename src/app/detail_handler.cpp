#include "app/detail_handler.h"

#include <vector>

#include "app/fund_rows.h"
#include "detail/fund_detail.h"
#include "listview/report_list.h"
#include "platform/message_box.h"
#include "text/gbk_literal.h"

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
  // The record's mean gap, read when the overview is written (after the
  // load's requests, which may have let a refresh add to the record).
  std::function<Text(const Text&)> overview_line;
  if (const EstimateRecordFile* record = row_record(context)) {
    overview_line = [record](const Text& code) {
      return deviation_line(estimate_deviation(record->record(), code));
    };
  }
  load_fund_detail(DetailPanel{.window = w.window,
                               .chart = w.图片框1,
                               .holdings = w.超级列表框2,
                               .overview = w.标签3,
                               .loads = context.runs.detail_loads},
                   context.session, fund, {.overview_line = overview_line});
}
