// The fund detail panel: what a left click on a fund row loads into the
// chart, the holdings list and the overview label, in one synchronous pass.
// The caption of a drawn chart comes from what the fund's row last showed
// (the session's shown rows), never from the row's texts.
// The chart is the chart host's image with the per-fund estimate service;
// with today's services the program draws today's curve from the fund's
// estimate model (calibrated as its rows are) and its parts' minute prices. The holdings page comes
// from the fund session's quarter data; the quotes, the overview and the minute prices are asked
// together in one wait. User-interface thread only; other handlers may run inside it while its
// requests finish, and a later click's load supersedes it: it then writes nothing more to the
// panel.
#pragma once

#include <functional>

#include "funddata/fund_session.h"
#include "listview/report_list.h"
#include "platform/label.h"
#include "platform/picture_box.h"
#include "platform/window.h"

// The columns of the holdings list, left to right.
namespace holding_column {
enum Column : int {
  kCode,    // 股票代码: the list sorts itself by it, highest first
  kName,    // 股票名称
  kPrice,   // 最新价
  kPe,      // 市盈率
  kChange,  // 涨跌幅: the change, which colours the row
  kCount,
};
}  // namespace holding_column

// The loads of one panel so far: a load whose number is no longer the
// newest was superseded by a later click and writes nothing more. One per
// panel, kept by the window's router.
struct DetailLoads {
  int started = 0;
};

// What a load reads and writes; the controls are owned by the main window.
struct DetailPanel {
  platform::Window& window;     // parent of the lists' colours
  platform::PictureBox& chart;  // the trend chart
  ReportList& holdings;         // the top holdings, self-sorting by code
  platform::Label& overview;    // the overview text
  DetailLoads& loads;           // this panel's loads
};

// The fund whose detail a click loads, as its row read at the click.
struct DetailFund {
  Text code;
  Text name;
};

struct DetailOptions {
  // Gives a line the overview shows after the manager's for the loaded
  // fund's code; none when not set or empty.
  std::function<Text(const Text& code)> overview_line = {};
};

// Loads the detail of `fund` into `panel`. The code and name are taken at
// the click, so rows added or removed during the load cannot mix another
// fund's overview into the panel.
void load_fund_detail(const DetailPanel& panel, FundSession& session, const DetailFund& fund,
                      const DetailOptions& options = {});
