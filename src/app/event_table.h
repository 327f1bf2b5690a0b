// The event table of MainWindow: which handler runs for each control event.
// A handler is one free function taking the event's context; adding one is
// writing the function and one line in the table (event_table.cpp). An event
// without a line does nothing. Each handler runs as a platform::HandlerRun:
// input held while its requests waited is handled once it has ended.
// User-interface thread only.
#pragma once

#include <span>

#include "app/estimate_record_file.h"
#include "app/main_window.h"
#include "app/portfolio_file.h"
#include "app/reminders.h"
#include "detail/fund_detail.h"
#include "funddata/fund_session.h"

enum class WindowEvent {
  kCreated,                // MainWindow created with all controls
  kImportClicked,          // 按钮1
  kSaveClicked,            // 按钮3
  kShareClicked,           // 按钮5
  kAddClicked,             // 按钮2
  kRefreshClicked,         // 按钮4
  kTimerElapsed,           // 时钟1
  kIntervalChanged,        // text of 编辑框2 changed
  kFundListHeaderClicked,  // column header of 超级列表框1
  kFundListLeftClick,      // left click anywhere in 超级列表框1
  kFundListRightClick,     // right click anywhere in 超级列表框1
  kFundListDoubleClick,    // left double click on a row of 超级列表框1
  kFundListMenuKey,        // the keyboard's menu key in 超级列表框1
  kSummaryToggled,         // 选择框1 changed by the user
  kReminderTick,           // 时钟2
};

// What one window's handlers keep between events besides its controls, the
// fund session and the record: the runs that must not overlap themselves.
struct WindowRuns {
  DetailLoads detail_loads = {};  // the detail panel's loads: the newest one writes
  bool import_running = false;    // an import runs: another click on 按钮1 does nothing
  bool refresh_running = false;   // a refresh runs: a click or tick asks for one more
  bool refresh_again = false;     // one more refresh was asked for while one ran
};

// Sets one of the window's run flags for its lifetime, however the run ends.
class RunningFlag {
 public:
  explicit RunningFlag(bool& running) : running_(running) { running_ = true; }
  ~RunningFlag() { running_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  bool& running_;
};

struct EventContext {
  MainWindow& window;
  FundSession& session;        // the endpoints, clock and what the services answered this run
  EstimateRecordFile& record;  // how the run's and earlier runs' estimates fared
  WindowRuns& runs;            // the window's runs in progress
  PortfolioFile& portfolio;    // what the user holds, and its file
  Reminders& reminders;        // what the run's reminders sent
  int column = -1;             // kFundListHeaderClicked: the clicked column, 0-based; else -1
};

using EventHandler = void (*)(const EventContext& context);

struct EventBinding {
  WindowEvent event;
  EventHandler handler;
};

// The program's table.
std::span<const EventBinding> event_table();

// Connects every control event of `window` to the first handler `table`
// names for it; after each handled event the holdings' cells, totals and
// reminders follow the rows (show_portfolio). Keeps one FundSession with a
// copy of `endpoints` and `clock`, one estimate record and the holdings,
// each read from its file now, and the window's runs, for the window's
// life; `table` must outlive `window`.
void wire_events(MainWindow& window, const Endpoints& endpoints,
                 std::span<const EventBinding> table = event_table(),
                 const MarketClock& clock = MarketClock());
