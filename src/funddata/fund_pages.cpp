#include "funddata/fund_pages.h"

#include "funddata/detail_urls.h"
#include "funddata/web_text.h"
#include "text/markers.h"

Text security_list_of(const Text& page) {
  return text_between(page, "</td></tr></tbody></table><div class='hide' id='gpdmList'>",
                      "</div></div></div>");
}

std::optional<FundHoldings> try_fetch_fund_holdings(const Endpoints& endpoints, const Text& code) {
  FetchedText page = fetch_reply(holdings_url(endpoints, code), holdings_referer(endpoints, code));
  if (!page.ok || !is_whole_holdings_page(page.text)) return std::nullopt;
  FundHoldings holdings = parse_holdings_page(page.text);
  holdings.security_list = security_list_of(page.text);
  return holdings;
}

Text fetch_detail_quotes(const Endpoints& endpoints, const Text& secids) {
  return fetch_text(stock_quote_url(endpoints, secids));
}

Text fetch_overview_page(const Endpoints& endpoints, const Text& code) {
  return fetch_text(overview_url(endpoints, code));
}
