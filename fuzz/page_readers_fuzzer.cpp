// Reads arbitrary bytes as the GBK text of the three replies cut by markers
// (a per-fund estimate, an overview page, a holdings-list quote reply) and
// checks what must hold whatever the input: every value is a piece of the
// reply that a closing quote follows, a growth is read exactly when
// there is one, and the quote lists give one holding per stock name.

#include "funddata/overview_service.h"
#include "funddata/per_fund_service.h"
#include "funddata/quote_service.h"
#include "fuzz/fuzz_input.h"

namespace {

// A value cut up to the closing quote: a piece of the reply that a quote
// follows there (a stray GBK lead byte may take a quote into the value).
bool is_piece_of(const Text& value, const Text& reply) {
  return value.empty() || reply.find(value + '"') != Text::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  uint8_t which = input.byte() % 3;
  Text reply = input.rest();
  if (which == 0) {
    FundEstimate estimate = read_fund_estimate(reply);
    for (const Text* field :
         {&estimate.name, &estimate.gsz, &estimate.gszzl, &estimate.dwjz, &estimate.gztime}) {
      check(is_piece_of(*field, reply));
    }
    check(estimate.growth.has_value() == !estimate.gszzl.empty());
    check(estimate.source == EstimateSource::kService);
  } else if (which == 1) {
    FundOverview overview = read_overview_page(reply);
    for (const Text* fact : {&overview.established, &overview.size, &overview.manager}) {
      check(is_piece_of(*fact, reply));
    }
  } else {
    std::size_t events = 0;
    QuoteLists lists = cut_quote_lists(reply, [&] { ++events; });
    check(events == lists.f2.size() + lists.f3.size() + lists.f9.size() + lists.f12.size() +
                        lists.f14.size());
    for (std::size_t i = 0; i < lists.f14.size(); ++i) {
      Holding holding = holding_at(lists, i);
      check(holding.name == lists.f14[i]);
      check(holding.change.empty() || holding.change.back() == '%');
    }
  }
  return 0;
}
