// The per-fund estimate service: one JSONP request per fund, its URL and the
// five fields cut out of its reply. A build with an estimate host reads
// every row from it. Synchronous on the user-interface thread; the request
// lets pending window events run.
#pragma once

#include "funddata/endpoints.h"
#include "funddata/fetched.h"
#include "funddata/row_estimate.h"
#include "text/text.h"

// `base` + "/js/" + the code unescaped + ".js?rt=" + the constant rt value.
Text estimate_url(const Text& base, const Text& code);

// The row values cut out of the service's reply text (GBK); a field the
// reply lacks is empty. Always a service estimate.
FundEstimate read_fund_estimate(const Text& reply);

// Requests the estimate of `code` from `endpoints.fund_estimate`. A failure
// when the request failed (no reply, a status other than 2xx), carrying a
// row without any field; an answered reply without the fields (an unknown
// code) is an answer with empty fields.
Fetched<FundEstimate> fetch_estimate(const Text& code, const Endpoints& endpoints);
