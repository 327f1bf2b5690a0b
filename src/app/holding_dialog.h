// Setting what the user holds of a listed fund: the dialog a double click on
// its row opens, or the row's menu (the keyboard's menu key), and the check
// of what was typed into it. User-interface thread only.
#pragma once

#include <vector>

#include "app/event_table.h"
#include "app/portfolio.h"
#include "text/text.h"

// The dialog's four fields for `entry` (nullptr: all empty): shares, cost per
// share, the rise and the fall (percent) to be reminded of.
std::vector<Text> holding_field_texts(const PortfolioEntry* entry);

// Reads the four fields into `entry`. Blanks around a number and full-width
// digits, point and minus are allowed. An empty field sets nothing; an empty
// shares field removes the holding (its cost too), the thresholds stay. The
// refusal, GBK, for the first field that is not a number, is negative or has
// more decimals than it keeps ("持有份额不能是负数！"); empty when all are good.
Text read_holding_fields(const std::vector<Text>& texts, PortfolioEntry& entry);

// Handlers.
void edit_selected_holding(const EventContext& context);  // double click on a row
void show_fund_menu(const EventContext& context);         // menu key in 超级列表框1
