// The holdings on the window: the two holding cells of each row of the fund
// list, the totals line 标签5 and the reminders' look at the rows, all
// brought up to date after every handled event; the 14:50 summary's tick
// and its check box 选择框1. User-interface thread only.
#pragma once

#include "app/event_table.h"

// Writes the holding cells of every row that changed (and colours them),
// the totals line for today (China time, by the session's clock), and lets
// the reminders look at the rows' thresholds.
void show_portfolio(const EventContext& context);

// Handlers.
void toggle_daily_summary(const EventContext& context);  // 选择框1 changed
void remind_when_due(const EventContext& context);       // 时钟2
