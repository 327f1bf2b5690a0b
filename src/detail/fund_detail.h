// The fund detail panel: what a left click on a fund row loads into the
// chart, the holdings list and the overview label, in one synchronous pass.
// The chart is the chart host's image with the per-fund estimate service;
// with today's services the program draws today's curve from the fund's
// estimate model and its parts' minute prices. The holdings page comes from
// the run's cache once fetched. User-interface thread only; other handlers
// may run inside it while its requests finish, and a later click's load
// supersedes it: it then writes nothing more to the panel.
#pragma once

#include <functional>

#include "funddata/fund_session.h"
#include "listview/report_list.h"
#include "platform/label.h"
#include "platform/picture_box.h"
#include "platform/window.h"

// The controls a load reads and writes; all owned by the main window.
struct DetailPanel {
  platform::Window& window;     // parent of the lists' colours
  ReportList& fund_list;        // read: the first selected row's code and name
  platform::PictureBox& chart;  // the trend chart
  ReportList& holdings;         // the top holdings, self-sorting by code
  platform::Label& overview;    // the overview text
};

struct DetailOptions {
  // Gives a line the overview shows after the manager's for the loaded
  // fund's code; none when not set or empty.
  std::function<Text(const Text& code)> overview_line = {};
};

// Loads the detail of the first selected fund; with no row selected, shows
// the reminder box and changes nothing. The fund's code and name are read
// once, at the start, so rows added or removed during the load cannot
// mix another fund's overview into the panel.
void show_fund_detail(const DetailPanel& panel, FundSession& session,
                      const DetailOptions& options = {});
