#include "funddata/fund_data.h"

#include "funddata/fund_pages.h"

const FundHoldings* holdings_of(FundData& data, const Text& code) {
  return data.holdings.get(
      code, [&](const Text& key) { return try_fetch_fund_holdings(data.endpoints, key); });
}

const AssetAllocation* allocation_of(FundData& data, const Text& code) {
  return data.allocations.get(
      code, [&](const Text& key) { return fetch_asset_allocation(data.endpoints, key); });
}

const FundPosition* position_of(FundData& data, const Text& code) {
  return data.positions.get(
      code, [&](const Text& key) { return fetch_fund_position(data.endpoints, key); });
}
