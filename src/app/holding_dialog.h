// Setting what the user holds of a listed fund: the dialog a double click on
// its row opens, or the row's menu (the keyboard's menu key), and the check
// of what was typed into it. User-interface thread only.
#pragma once

#include "app/event_table.h"

// Handlers.
void edit_selected_holding(const EventContext& context);  // double click on a row
void show_fund_menu(const EventContext& context);         // menu key in 超级列表框1
