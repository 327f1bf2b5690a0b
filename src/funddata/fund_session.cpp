#include "funddata/fund_session.h"

Fetched<FundHoldings> holdings_of(FundSession& session, const Text& code) {
  return session.holdings.get(
      code, [&](const Text& key) { return fetch_fund_holdings(session.endpoints, key); });
}

Fetched<AssetAllocation> allocation_of(FundSession& session, const Text& code) {
  return session.allocations.get(
      code, [&](const Text& key) { return fetch_asset_allocation(session.endpoints, key); });
}

Fetched<FundPosition> position_of(FundSession& session, const Text& code) {
  return session.positions.get(
      code, [&](const Text& key) { return fetch_fund_position(session.endpoints, key); });
}

std::shared_ptr<const MinutePrices> minute_prices_of(FundSession& session, const Text& secid) {
  return session.minute_prices.get(session.endpoints, session.clock, secid);
}
