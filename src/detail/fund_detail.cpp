#include "detail/fund_detail.h"

#include <utility>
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
#include "platform/png_decoder.h"
#include "platform/trend_chart_drawing.h"
#include "text/gbk_literal.h"
#include "text/number.h"

namespace {

constexpr Colour kWhite = 16777215, kRed = 255, kBlack = 0, kGreen = 65280;

// The chart's bytes as the picture; a failed download or bytes that are
// not a PNG (an error page) leave the box without a picture, never the
// previous fund's chart.
void show_chart(platform::PictureBox& chart, const Bytes& png) {
  chart.show();
  chart.set_picture(platform::decode_png(png));
}

// The service's current estimate as the fund's row last showed it ("估值
// 0.52%"); empty for a row of another source, or without a time or growth.
Text service_caption(const FundEstimate* shown) {
  if (shown == nullptr || shown->source != EstimateSource::kService) return {};
  if (shown->gztime.empty() || shown->gszzl.empty()) return {};
  return gbk("估值 ") + shown->gszzl + gbk("%");
}

// Today's curve of a fund and what its values are.
struct TodaysCurve {
  IntradayCurve curve;
  Text label;  // "估算": the estimate model over minute prices; "刷新估值": the estimates the rows
               // showed at refreshes
};

// Today's curve of `code`: its estimate model over its parts' minute prices,
// counting the moves since the value its row last showed, or, without one,
// the growth values this run's rows showed for it.
TodaysCurve todays_curve(const FundSession& session, const Text& code, const ModelOutcome& model,
                         const MinutePriceCache::Answers& prices) {
  if (model && *model) {
    MinutePriceTable table;
    for (const Text& secid : quoted_secids(**model)) {
      auto found = prices.find(secid);
      table[secid] = found == prices.end() ? nullptr : found->second;
    }
    const FundEstimate* shown = session.shown.last_row(code);
    IntradayCurve curve = intraday_curve(**model, {.prices = table,
                                                   .nav_date = shown ? shown->pdate : Text(),
                                                   .now = session.clock.now(),
                                                   .seen = &session.seen_sessions});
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
    const std::pair<int, const Text*> cells[] = {{holding_column::kName, &holding.name},
                                                 {holding_column::kPrice, &holding.price},
                                                 {holding_column::kPe, &holding.pe},
                                                 {holding_column::kChange, &holding.change}};
    for (const auto& [column, text] : cells) {
      list_set_cell(holdings, list_find_row(holdings, holding.code), column, *text);
    }
  }
}

void colour_holdings(platform::Window& window, ReportList& holdings) {
  clear_cell_colours(window, &holdings);
  int rows = list_row_count(holdings);
  for (int row = 0; row < rows; ++row) {
    bool rising = is_rising(list_get_cell(holdings, row, holding_column::kChange));
    for (int column = 0; column < holding_column::kCount; ++column) {
      set_cell_colour(window, holdings, row, column, rising ? kWhite : kBlack,
                      rising ? kRed : kGreen);
    }
  }
}

}  // namespace

void load_fund_detail(const DetailPanel& panel, FundSession& session, const DetailFund& fund,
                      const DetailOptions& options) {
  const Endpoints& endpoints = session.endpoints;
  const Text& code = fund.code;
  const int load = ++panel.loads.started;
  auto superseded = [&] { return load != panel.loads.started; };
  const bool drawn_chart = !uses_per_fund_estimates(endpoints);

  if (!drawn_chart) {
    show_chart(panel.chart, fetch_trend_chart(endpoints, code));
    if (superseded()) return;
  }
  // The fund's model for the drawn chart, and its holdings page for the
  // quotes' security list: kept for the run (or on disk) once fetched, else
  // asked together. An empty list when the page fails.
  ModelOutcome model = drawn_chart ? estimate_model_of(session, code) : ModelOutcome::failure();
  if (superseded()) return;
  // Calibrated as the fund's rows are, by the back-test a refresh built.
  if (model && *model) session.back_tests.calibrate(code, *model.value());
  Fetched<FundHoldings> page = holdings_of(session, code);
  if (superseded()) return;

  // The quotes, the overview and the curve's minute prices do not depend on
  // each other: one wait for all of them.
  FetchBatch batch;
  Text quotes, overview_page;
  batch.add(holding_quotes_request(endpoints, page ? page->security_list : Text()),
            [&](const Fetched<ReplyBody>& reply) { quotes = reply->page_text(); });
  batch.add(overview_request(endpoints, code),
            [&](const Fetched<ReplyBody>& reply) { overview_page = reply->page_text(); });
  MinutePriceCache::Answers prices;
  if (model && *model) {
    for (const Text& secid : quoted_secids(**model)) {
      session.minute_prices.ask(batch, endpoints, session.clock, secid, prices);
    }
  }
  batch.run();
  if (superseded()) return;

  if (drawn_chart) {
    draw_chart(panel.chart, todays_curve(session, code, model, prices),
               service_caption(session.shown.last_row(code)));
  }
  QuoteLists lists = cut_quote_lists(quotes, platform::process_pending_events);
  if (superseded()) return;
  fill_holdings(panel.holdings, lists);
  colour_holdings(panel.window, panel.holdings);

  FundOverview overview = read_overview_page(overview_page);
  Text extra = options.overview_line ? options.overview_line(code) : Text();
  panel.overview.set_text(fund_overview_text(fund.name, overview, extra));
}
