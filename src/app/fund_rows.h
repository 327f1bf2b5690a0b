// The rows of the fund list 超级列表框1: adding a fund, refreshing every row,
// the refresh period of 时钟1, removing the selected row and the colouring
// rule (white on red when rising, else black on green). Every cell write
// finds its row again by code, because each request lets other handlers run
// and change the list meanwhile. User-interface thread only.
#pragma once

#include <vector>

#include "app/estimate_record_file.h"
#include "app/event_table.h"
#include "app/main_window.h"
#include "app/notice_cap.h"
#include "funddata/fetched.h"
#include "funddata/fund_session.h"
#include "funddata/row_estimate.h"
#include "text/text.h"

enum class AddResult {
  kAdded,           // a new top row holds the fund
  kAlreadyPresent,  // the code was listed already; that row is unchanged
  kBadCode,         // no estimate for the code; the list is unchanged
  kUnanswered,      // its request failed: a new top row holds the code alone
};

struct AddOptions {
  // When set, a refusal shows its box only while the cap allows it.
  NoticeCap* notices = nullptr;
  // When set, the values a new row is given are recorded there.
  EstimateRecordFile* record = nullptr;
  // A code whose request failed (a failure without a name) is listed with
  // empty cells, for the next refresh to fill, instead of refused.
  bool list_unanswered = false;
};

// Fetches the estimate of `code` and, when it has a name and the code is not
// listed yet, inserts it as the new top row and keeps the values it shows
// (in the options' record, and in the session's shown rows: their source
// for the detail panel, their growth for the chart of a fund without minute
// prices). Shows "基金代码有误！" or "添加过了！" for the two refusals.
AddResult add_fund_row(MainWindow& window, FundSession& session, const Text& code,
                       const AddOptions& options = {});
// The same with an estimate fetched beforehand (an import fetches all its
// codes at once).
AddResult add_fetched_fund_row(MainWindow& window, FundSession& session, const Text& code,
                               const Fetched<FundEstimate>& estimate,
                               const AddOptions& options = {});

// The codes of the fund list, top row first.
std::vector<Text> listed_codes(const MainWindow& window);

// The record the row handlers feed: the context's in the default build;
// none in the per-fund build, which records nothing.
EstimateRecordFile* row_record(const EventContext& context);

// The text of column 5 for `estimate`: its time, followed by " 算" for a
// computed estimate, or its date followed by " 净" for a published value;
// an estimate of a value dated another day than its time shows that date.
Text time_cell(const FundEstimate& estimate);

// Forgets the fund list's colours, then colours each row (colour_fund_row).
// Also used after a sort of the list.
void recolour_fund_list(MainWindow& window);
// Colours the cells of the row at `row`: the six of its estimate by the
// growth in its column 3, the two of its holding by the sign of the profit
// shown (by the growth while none is shown).
void colour_fund_row(MainWindow& window, int row);

// The period of 时钟1 for the text of 编辑框2: its integer value in seconds
// times 1000, clamped to the range of a signed 32-bit integer.
int refresh_period_ms(const Text& seconds_text);

// Handlers.
void initialise_window(const EventContext& context);  // MainWindow created
void add_watched_fund(const EventContext& context);   // 按钮2
// 按钮4 and 时钟1; a click or tick while a refresh runs, or while what its
// requests held is handled, asks for one more refresh after it, however many
// come.
void refresh_all_funds(const EventContext& context);
void apply_refresh_interval(const EventContext& context);  // 编辑框2 changed
void remove_selected_fund(const EventContext& context);    // right click in 超级列表框1
