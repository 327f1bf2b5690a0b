#include "app/event_table.h"

#include <memory>
#include <vector>

#include "app/column_sort.h"
#include "app/detail_handler.h"
#include "app/fund_rows.h"
#include "app/holding_dialog.h"
#include "app/portfolio_view.h"
#include "app/watch_list.h"
#include "app/watch_list_share.h"
#include "funddata/source_chooser.h"
#include "platform/events.h"

namespace {

// One line per handled event, with the handler declared in the header of the
// module that owns it.
const std::vector<EventBinding> kEventTable = {
    {WindowEvent::kCreated, initialise_window},
    {WindowEvent::kImportClicked, import_watch_list},
    {WindowEvent::kSaveClicked, save_watch_list},
    {WindowEvent::kShareClicked, share_watch_list},
    {WindowEvent::kAddClicked, add_watched_fund},
    {WindowEvent::kRefreshClicked, refresh_all_funds},
    {WindowEvent::kTimerElapsed, refresh_all_funds},
    {WindowEvent::kIntervalChanged, apply_refresh_interval},
    {WindowEvent::kFundListHeaderClicked, sort_fund_list_by_column},
    {WindowEvent::kFundListLeftClick, show_fund_detail},
    {WindowEvent::kFundListRightClick, remove_selected_fund},
    {WindowEvent::kFundListDoubleClick, edit_selected_holding},
    {WindowEvent::kFundListMenuKey, show_fund_menu},
    {WindowEvent::kSummaryToggled, toggle_daily_summary},
    {WindowEvent::kReminderTick, remind_when_due},
};

struct Router {
  MainWindow& window;
  std::span<const EventBinding> table;
  std::shared_ptr<FundSession> session;
  std::shared_ptr<EstimateRecordFile> record;
  std::shared_ptr<WindowRuns> runs;
  std::shared_ptr<PortfolioFile> portfolio;
  std::shared_ptr<Reminders> reminders;

  void dispatch(WindowEvent event, int column = -1) const {
    for (const EventBinding& binding : table) {
      if (binding.event != event) continue;
      if (binding.handler != nullptr) {
        const platform::HandlerRun run;
        const EventContext context{.window = window,
                                   .session = *session,
                                   .record = *record,
                                   .runs = *runs,
                                   .portfolio = *portfolio,
                                   .reminders = *reminders,
                                   .column = column};
        binding.handler(context);
        show_portfolio(context);
      }
      return;
    }
  }
};

}  // namespace

std::span<const EventBinding> event_table() { return kEventTable; }

void wire_events(MainWindow& window, const Endpoints& endpoints,
                 std::span<const EventBinding> table, const MarketClock& clock) {
  auto record = std::make_shared<EstimateRecordFile>();
  // The per-fund build records nothing (its service publishes no net values
  // to hold the estimates against).
  if (!uses_per_fund_estimates(endpoints)) record->load();
  auto portfolio = std::make_shared<PortfolioFile>();
  portfolio->load();
  window.选择框1.set_checked(portfolio->portfolio().daily_summary);
  auto router = std::make_shared<const Router>(
      Router{window, table,
             std::make_shared<FundSession>(FundSession{.endpoints = endpoints, .clock = clock}),
             record, std::make_shared<WindowRuns>(), portfolio, std::make_shared<Reminders>()});
  auto on = [router](WindowEvent event) { return [router, event] { router->dispatch(event); }; };
  window.window.on_created(on(WindowEvent::kCreated));
  window.按钮1.on_clicked(on(WindowEvent::kImportClicked));
  window.按钮3.on_clicked(on(WindowEvent::kSaveClicked));
  window.按钮5.on_clicked(on(WindowEvent::kShareClicked));
  window.按钮2.on_clicked(on(WindowEvent::kAddClicked));
  window.按钮4.on_clicked(on(WindowEvent::kRefreshClicked));
  window.时钟1.on_elapsed(on(WindowEvent::kTimerElapsed));
  window.编辑框2.on_text_changed(on(WindowEvent::kIntervalChanged));
  window.超级列表框1.on_column_click(
      [router](int column) { router->dispatch(WindowEvent::kFundListHeaderClicked, column); });
  window.超级列表框1.on_left_click(on(WindowEvent::kFundListLeftClick));
  window.超级列表框1.on_right_click(on(WindowEvent::kFundListRightClick));
  window.超级列表框1.on_double_click(on(WindowEvent::kFundListDoubleClick));
  window.超级列表框1.on_menu_key(on(WindowEvent::kFundListMenuKey));
  window.选择框1.on_toggled(on(WindowEvent::kSummaryToggled));
  window.时钟2.on_elapsed(on(WindowEvent::kReminderTick));
}
