// The holdings service: a fund's holdings page, its URL and the header it
// needs, and its reader. The page is a script assignment whose content holds
// one HTML table per disclosed quarter, newest first. Only the newest
// quarter's table is read; its columns are found by their header text, since
// the wording and the number of columns differ between quarters. The fund
// session keeps each fund's page for the run and on disk. The reader is pure; its request
// goes out in the fund session's batches (funddata/quarter_cache.h).
#pragma once

#include <vector>

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/fetched.h"
#include "text/text.h"

struct StockHolding {
  Text secid;                  // "1.600519": market, a dot and the code, from the code cell's link
  Text code;                   // the code cell's text
  Text name;                   // the name cell's text; empty without such a column
  double net_value_share = 0;  // percent of the fund's net asset value ("7.12%" gives 7.12)
};

struct FundHoldings {
  Text report_date;  // the quarter's date after "截止至：", as written; may be empty
  std::vector<StockHolding> stocks;  // in table order; rows without a quote link are left out
  Text security_list = {};  // the page's "gpdmList" division as it stands ("1.600519,0.000858,")
};

// `page` is GBK text. A page without a holdings table (no table, or no code
// or share column in its header) gives no stocks.
FundHoldings parse_holdings_page(const Text& page);

// The holdings page of `code`, whose "gpdmList" division lists the
// securities.
Text holdings_url(const Endpoints& endpoints, const Text& code);

// The request for the holdings page of `code`, with its referer.
FetchRequest fund_holdings_request(const Endpoints& endpoints, const Text& code);

// The newest quarter's stocks and the security list of an answered page;
// no stocks when the page lacks the table; a failure when the page is not
// whole (its script cut short).
Fetched<FundHoldings> read_fund_holdings_reply(const ReplyBody& reply);
