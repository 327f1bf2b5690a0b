#include "app/column_sort.h"

#include "app/fund_rows.h"
#include "listview/sort_list_view.h"

void sort_fund_list_by_column(const EventContext& context) {
  // The status text is for other callers; a refusal leaves the list as it
  // was and the recolouring below is still right.
  // The holding's columns hold plain numbers and sort by them.
  bool numbers =
      context.column == fund_column::kHeldShares || context.column == fund_column::kTodayProfit;
  sort_list_view(context.window.超级列表框1, context.column,
                 {.ascending = false, .sort_type = numbers ? kSortNumber : kSortText});
  recolour_fund_list(context.window);
}
