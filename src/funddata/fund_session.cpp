#include "funddata/fund_session.h"

namespace {

// The one answer of `cache` for `code`, asked alone when needed and saved.
template <typename Value>
Fetched<Value> one_answer(FundSession& session, QuarterCache<Value>& cache, const Text& code) {
  std::map<Text, Fetched<Value>> answers;
  FetchBatch batch;
  cache.ask(batch, session.endpoints, session.clock.now(), code, answers);
  batch.run();
  cache.save(session.clock.now());
  return answers.at(code);
}

}  // namespace

QuarterService<FundHoldings> holdings_quarter_service() {
  return {.kind = "holdings",
          .request = fund_holdings_request,
          .read = read_fund_holdings_reply,
          .report_date = [](const FundHoldings& holdings) { return holdings.report_date; }};
}

QuarterService<AssetAllocation> allocation_quarter_service() {
  return {.kind = "allocations",
          .request = asset_allocation_request,
          .read = [](const ReplyBody& reply) { return read_asset_allocation(reply.utf8()); },
          .report_date = [](const AssetAllocation& allocation) { return allocation.report_date; }};
}

QuarterService<FundPosition> position_quarter_service() {
  return {.kind = "positions",
          .request = fund_position_request,
          .read = [](const ReplyBody& reply) { return read_fund_position(reply.utf8()); },
          .report_date = [](const FundPosition&) { return Text(); }};
}

void save_quarter_data(FundSession& session) {
  std::int64_t now = session.clock.now();
  session.holdings.save(now);
  session.allocations.save(now);
  session.positions.save(now);
}

Fetched<FundHoldings> holdings_of(FundSession& session, const Text& code) {
  return one_answer(session, session.holdings, code);
}

Fetched<AssetAllocation> allocation_of(FundSession& session, const Text& code) {
  return one_answer(session, session.allocations, code);
}

Fetched<FundPosition> position_of(FundSession& session, const Text& code) {
  return one_answer(session, session.positions, code);
}
