#include "detail/fund_detail.h"

#include <vector>

#include "detail/fund_overview.h"
#include "funddata/chart_image_service.h"
#include "funddata/intraday_curve.h"
#include "funddata/model_choice.h"
#include "funddata/overview_service.h"
#include "funddata/quote_service.h"
#include "funddata/row_estimate.h"
#include "funddata/source_chooser.h"
#include "listview/cell_colours.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/png_decoder.h"
#include "platform/trend_chart_drawing.h"
#include "text/gbk_literal.h"
#include "text/number.h"

namespace {

constexpr Colour kWhite = 16777215, kRed = 255, kBlack = 0, kGreen = 65280;
constexpr int kHoldingColumns = 5;

// The chart's bytes as the picture; a failed download or bytes that are
// not a PNG (an error page) leave the box without a picture, never the
// previous fund's chart.
void show_chart(platform::PictureBox& chart, const Bytes& png) {
  chart.show();
  chart.set_picture(platform::decode_png(png));
}

// The loads started so far; a load whose number is no longer the newest was
// superseded by a later click and writes nothing more to the panel.
int loads_started = 0;

// The service's current estimate as the row shows it ("估值 0.52%"), for a
// row whose time carries no marker of a computed or published value; empty
// otherwise.
Text service_caption(const ReportList& funds, int row) {
  Text growth = list_get_cell(funds, row, 3);
  Text time = list_get_cell(funds, row, 5);
  if (time.empty() || time.ends_with(source_marker(EstimateSource::kComputed)) ||
      time.ends_with(source_marker(EstimateSource::kPublished))) {
    return {};
  }
  if (growth.empty() || growth == gbk("%")) return {};
  return gbk("估值 ") + growth;
}

// Today's curve of a fund and what its values are.
struct TodaysCurve {
  IntradayCurve curve;
  Text label;  // "估算": the estimate model over minute prices; "刷新估值": the estimates the rows
               // showed at refreshes
};

// Today's curve of `code`: its estimate model over its parts' minute prices,
// or, without one, the growth values this run's rows showed for it.
TodaysCurve todays_curve(FundSession& session, const Text& code) {
  Fetched<std::optional<EstimateModel>> model = estimate_model_of(session, code);
  if (model && *model) {
    MinutePriceTable prices;
    for (const ModelPart& part : (*model)->parts) {
      prices[part.secid] = minute_prices_of(session, part.secid);
    }
    IntradayCurve curve = intraday_curve(**model, prices);
    if (!curve.points.empty()) return {.curve = std::move(curve), .label = gbk("估算")};
  }
  return {.curve = session.shown.of(code), .label = gbk("刷新估值")};
}

// Draws `today` into the chart, filling the box inside its one-pixel border.
void draw_chart(platform::PictureBox& chart, const TodaysCurve& today, const Text& caption) {
  platform::TrendChart picture{.points = {},
                               .date = today.curve.date,
                               .value_label_gbk = today.label,
                               .caption_gbk = caption};
  for (const CurvePoint& point : today.curve.points) {
    picture.points.push_back(
        {.session_minute = point.session_minute, .change_percent = point.change_percent});
  }
  platform::Rect box = chart.geometry();
  chart.show();
  chart.set_picture(platform::draw_trend_chart(picture, box.width - 2, box.height - 2));
}

// Rows are inserted at the top, but the list places each by its code; each
// cell write finds the row again by that code.
void fill_holdings(ReportList& holdings, const QuoteLists& lists) {
  list_clear(holdings);
  for (std::size_t i = 0; i < lists.f14.size(); ++i) {
    Holding holding = holding_at(lists, i);
    list_insert_row(holdings, 0, holding.code);
    const Text* cells[] = {&holding.name, &holding.price, &holding.pe, &holding.change};
    for (int column = 1; column <= 4; ++column) {
      list_set_cell(holdings, list_find_row(holdings, holding.code), column, *cells[column - 1]);
    }
  }
}

void colour_holdings(platform::Window& window, ReportList& holdings) {
  clear_cell_colours(window, &holdings);
  int rows = list_row_count(holdings);
  for (int row = 0; row < rows; ++row) {
    bool rising = is_rising(list_get_cell(holdings, row, 4));
    for (int column = 0; column < kHoldingColumns; ++column) {
      set_cell_colour(window, holdings, row, column, rising ? kWhite : kBlack,
                      rising ? kRed : kGreen);
    }
  }
}

}  // namespace

void show_fund_detail(const DetailPanel& panel, FundSession& session,
                      const DetailOptions& options) {
  const Endpoints& endpoints = session.endpoints;
  std::vector<int> selected = list_selected_rows(panel.fund_list);
  if (selected.empty()) {
    platform::message_box(gbk("先多添加些关注呗！"), gbk("友情提示"));
    return;
  }
  int row = selected.front();
  const Text code = list_get_cell(panel.fund_list, row, 0);
  const Text name = list_get_cell(panel.fund_list, row, 1);

  const int load = ++loads_started;
  auto superseded = [&] { return load != loads_started; };

  if (uses_per_fund_estimates(endpoints)) {
    show_chart(panel.chart, fetch_trend_chart(endpoints, code));
  } else {
    const Text caption = service_caption(panel.fund_list, row);
    TodaysCurve today = todays_curve(session, code);
    if (superseded()) return;
    draw_chart(panel.chart, today, caption);
  }
  if (superseded()) return;

  // The holdings page's security list, from the page this run already has
  // when the rows fetched it; empty when the page fails.
  Fetched<FundHoldings> page = holdings_of(session, code);
  Text secids = page ? page->security_list : Text();
  if (superseded()) return;
  Text quotes = fetch_holding_quotes(endpoints, secids);
  if (superseded()) return;
  QuoteLists lists = cut_quote_lists(quotes, platform::process_pending_events);
  if (superseded()) return;
  fill_holdings(panel.holdings, lists);
  colour_holdings(panel.window, panel.holdings);

  FundOverview overview = read_overview_page(fetch_overview_page(endpoints, code));
  if (superseded()) return;
  Text extra = options.overview_line ? options.overview_line(code) : Text();
  panel.overview.set_text(fund_overview_text(name, overview, extra));
}
