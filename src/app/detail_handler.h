// The left-click handler of the fund list: reads the clicked fund from the
// first selected row and hands the main window's detail controls to the
// fund detail panel. User-interface thread only.
#pragma once

#include "app/event_table.h"

// Loads the detail of the selected fund (kFundListLeftClick); with no row
// selected, shows the reminder box and changes nothing.
void show_fund_detail(const EventContext& context);
