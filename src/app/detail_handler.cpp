#include "app/detail_handler.h"

#include "app/fund_rows.h"
#include "detail/fund_detail.h"

void show_fund_detail(const EventContext& context) {
  MainWindow& w = context.window;
  // The record's mean gap, read when the overview is written (after the
  // load's requests, which may have let a refresh add to the record).
  std::function<Text(const Text&)> overview_line;
  if (const EstimateRecordFile* record = row_record(context)) {
    overview_line = [record](const Text& code) {
      return deviation_line(estimate_deviation(record->record(), code));
    };
  }
  show_fund_detail(DetailPanel{.window = w.window,
                               .fund_list = w.超级列表框1,
                               .chart = w.图片框1,
                               .holdings = w.超级列表框2,
                               .overview = w.标签3},
                   context.session, {.overview_line = overview_line});
}
