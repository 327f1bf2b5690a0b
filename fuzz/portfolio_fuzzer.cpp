// Reads arbitrary bytes as the holdings file and checks what must hold
// whatever the input: every entry read has something set and no negative
// amount; the portfolio's text reads back as the same portfolio; and an
// entry set from the input keeps those rules.

#include "app/portfolio.h"
#include "fuzz/fuzz_input.h"

namespace {

void check_rules(const Portfolio& portfolio) {
  for (const auto& [code, entry] : portfolio.entries) {
    check(!code.empty() && !entry.empty());
    for (const auto& amount : {entry.shares, entry.cost, entry.alert_up, entry.alert_down}) {
      check(!amount || *amount >= 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  Text code = input.text(8);
  PortfolioEntry entry;
  if (input.byte() & 1) entry.shares = input.byte() * 1000 + input.byte();
  if (input.byte() & 1) entry.alert_down = input.byte();
  Portfolio portfolio = read_portfolio(input.rest());
  check_rules(portfolio);
  check(read_portfolio(portfolio_text(portfolio)) == portfolio);
  portfolio.set(code, entry);
  check_rules(portfolio);
  check(read_portfolio(portfolio_text(portfolio)) == portfolio);
  return 0;
}
