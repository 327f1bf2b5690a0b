// What a window's handlers keep besides its controls and fund session, for
// benchmarks that call a handler directly: the record, the runs in progress,
// the holdings and the reminders, each empty, and the handler's context over
// them. One per benchmark window; user-interface thread only.
#pragma once

#include "app/estimate_record_file.h"
#include "app/event_table.h"
#include "app/main_window.h"
#include "funddata/fund_session.h"

namespace bench {

struct WindowState {
  EstimateRecordFile record;
  WindowRuns runs;
  PortfolioFile portfolio;
  Reminders reminders;

  // The context of an event of `window` in `session`; `column` for a header click.
  EventContext context(MainWindow& window, FundSession& session, int column = -1) {
    return {.window = window,
            .session = session,
            .record = record,
            .runs = runs,
            .portfolio = portfolio,
            .reminders = reminders,
            .column = column};
  }
};

}  // namespace bench
