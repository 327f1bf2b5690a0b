// Reads arbitrary bytes as a reply of the allocation service, as an asset
// allocation and as an investment position, and checks what must hold
// whatever the input: shares are finite numbers, a target fund is six digits
// and its secid names a market.

#include <cmath>

#include "funddata/allocation_service.h"
#include "funddata/quote_service.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  bool as_position = input.byte() & 1;
  Utf8Text body(input.rest());
  if (as_position) {
    Fetched<FundPosition> position = read_fund_position(body);
    if (!position || position->target_code.empty()) return 0;
    check(position->target_code.size() == 6);
    Text secid = target_secid(position->target_code);
    check(secid.starts_with("1.") || secid.starts_with("0."));
  } else {
    Fetched<AssetAllocation> allocation = read_asset_allocation(body);
    if (!allocation) return 0;
    check(!allocation->stocks || std::isfinite(*allocation->stocks));
    check(!allocation->funds || std::isfinite(*allocation->funds));
  }
  return 0;
}
