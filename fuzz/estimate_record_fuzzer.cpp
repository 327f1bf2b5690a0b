// Reads arbitrary bytes as the estimate record file and checks what must
// hold whatever the input: each fund keeps at most 250 days, in date order,
// each with a number; the record's text reads back as the same record; and
// merging into it keeps those rules.

#include "app/estimate_record.h"
#include "fuzz/fuzz_input.h"

namespace {

void check_rules(const EstimateRecord& record) {
  for (const auto& [code, days] : record.funds()) {
    check(!code.empty() && days.size() <= EstimateRecord::kDaysPerFund);
    for (std::size_t i = 0; i < days.size(); ++i) {
      check(days[i].estimate.has_value() || days[i].published.has_value());
      if (i > 0) check(days[i - 1].day < days[i].day);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  Text code = input.text(8);
  Text day = input.text(12);
  double growth = static_cast<int8_t>(input.byte()) / 8.0;
  EstimateRecord record = read_estimate_record(input.rest());
  check_rules(record);
  check(read_estimate_record(estimate_record_text(record)) == record);
  record.merge_estimate(code, day, growth, day, EstimateSource::kComputed);
  record.merge_published(code, day, -growth);
  check_rules(record);
  check(read_estimate_record(estimate_record_text(record)) == record);
  EstimateDeviation deviation = estimate_deviation(record, code);
  check(deviation.days >= 0 && deviation.days <= 20 && deviation.mean >= 0);
  return 0;
}
