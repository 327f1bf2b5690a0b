// The stock-quote service: one URL builder for its two kinds of request, and
// the readers of both replies. The detail panel asks for its holdings'
// price, change, P/E, code and name as JSONP and cuts five lists out of the
// text; the computed estimates ask for the change and update time of many
// securities as JSON, one request per 120, tried once more on the backup host
// when one fails. The readers are pure (cut_quote_lists runs its
// `process_events` after every item found); the estimates' fetch, and the
// wait of the batch the detail panel puts its request in, let pending
// window events run.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "funddata/fetched.h"
#include "text/text.h"
#include "text/utf8_text.h"

enum class QuoteRequestKind {
  kHoldingsList,  // price, change, P/E, code and name, as JSONP: the detail panel's list
  kEstimates,     // price, change, code, market, name and update time, as JSON
};

// `base` + the quote path for the comma-separated `secid_list`, as it stands
// ("1.600519,0.000858,"), with the fixed keys of `kind`.
Text stock_quote_url(const Text& base, const Text& secid_list, QuoteRequestKind kind);

// The secid of a listed fund's quote: "1." before codes starting with 5
// (Shanghai), "0." before the others (Shenzhen).
Text target_secid(const Text& target_code);

// The five lists cut out of a holdings-list reply.
struct QuoteLists {
  std::vector<Text> f2;   // latest price
  std::vector<Text> f3;   // change in percent, "%" appended
  std::vector<Text> f9;   // price-earnings ratio
  std::vector<Text> f12;  // stock code
  std::vector<Text> f14;  // stock name; one holding per item
};

// Cuts f2, f3, f9, f12 and f14, in this order, out of the GBK reply text.
QuoteLists cut_quote_lists(const Text& quote_text,
                           const std::function<void()>& process_events = {});

// One row of the holdings list.
struct Holding {
  Text code;    // f12
  Text name;    // f14
  Text price;   // f2
  Text pe;      // f9
  Text change;  // f3
};

// The holding of the `index`-th stock name. A list with fewer items than
// f14 gives an empty text for that cell.
Holding holding_at(const QuoteLists& lists, std::size_t index);

// The request for the holdings list's quotes of `secid_list` from
// `endpoints.stock_quote`; its reply is read as page text (GBK), whatever
// its status.
FetchRequest holding_quotes_request(const Endpoints& endpoints, const Text& secid_list);

// One security's quote as the estimates read it.
struct StockQuote {
  std::optional<double> change_percent;  // f3; none for a suspended stock ("-")
  std::optional<long long> updated_at;   // f124, seconds since 1970 UTC; none when not usable
};

// Quotes by secid ("1.600519": f13, a dot, f12).
using QuoteTable = std::map<Text, StockQuote>;

// The most secids one estimates request carries: the service limits its
// callers.
inline constexpr std::size_t kSecidsPerQuoteRequest = 120;

// The quotes of one estimates reply by secid. A change that is not a number
// ("-" for a suspended stock) is none; so is the time of a quote without a
// positive numeric f124: when it arrived says nothing of the day its change
// is of. A failure when the reply is not JSON.
Fetched<QuoteTable> read_estimate_quotes(const Utf8Text& reply);

// The quotes of the distinct non-empty `secids` by secid: one request per
// 120 of them on `endpoints.stock_quote`, each failed one (no reply, a
// status other than 2xx, a reply that is not JSON) tried once more on
// `endpoints.stock_quote_backup`. The secids of a request that failed on
// both are failures; secids the service does not know are absent.
std::map<Text, Fetched<StockQuote>> fetch_estimate_quotes(const Endpoints& endpoints,
                                                          const std::vector<Text>& secids);
