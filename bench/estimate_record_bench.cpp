// Reading the estimate record at start: a whole record of 200 funds with 250
// days each (50,000 lines), and a damaged file of 100 MB (good lines among
// binary ones and lines of too few fields). Median of five reads each; the
// aim is 200 ms for the first and one second for the second.
#include <cstdio>
#include <string>
#include <vector>

#include "app/estimate_record.h"
#include "timing.h"

namespace {

constexpr int kFunds = 200;
constexpr int kRounds = 5;

std::string whole_record() {
  EstimateRecord record;
  for (int fund = 0; fund < kFunds; ++fund) {
    char code[8];
    std::snprintf(code, sizeof code, "97%04d", fund);
    for (int n = 0; n < static_cast<int>(EstimateRecord::kDaysPerFund); ++n) {
      char day[40], time[64];
      std::snprintf(day, sizeof day, "%04d-%02d-%02d", 2025 + n / 336, 1 + (n / 28) % 12,
                    1 + n % 28);
      std::snprintf(time, sizeof time, "%s 14:30", day);
      double growth = ((fund * 7 + n * 13) % 400 - 200) / 100.0;
      record.merge_estimate(code, day, growth, time,
                            n % 3 ? EstimateSource::kService : EstimateSource::kComputed);
      record.merge_published(code, day, growth - 0.05);
    }
  }
  return estimate_record_text(record);
}

std::string damaged_record(const std::string& good) {
  std::string text;
  const std::string junk(200, '\xfe');
  while (text.size() < (100u << 20)) {
    text += good.substr(0, 1 << 20);
    text += junk + "\n990001\t2026\n\x01\x02\x03\n";
  }
  return text;
}

double median_read_ms(const std::string& text, std::size_t* funds) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    bench::Clock::time_point start = bench::Clock::now();
    EstimateRecord record = read_estimate_record(text);
    times.push_back(bench::seconds_since(start) * 1000);
    *funds = record.funds().size();
  }
  return bench::median(times);
}

}  // namespace

int main() {
  const std::string whole = whole_record();
  std::size_t funds = 0;
  double whole_ms = median_read_ms(whole, &funds);
  if (funds != kFunds) return 1;
  const std::string damaged = damaged_record(whole);
  double damaged_ms = median_read_ms(damaged, &funds);
  std::printf("estimate record read of a damaged file of %zu MB: %.1f ms (%zu funds kept)\n",
              damaged.size() >> 20, damaged_ms, funds);
  std::printf("estimate record read of 50000 lines: %.1f ms\n", whole_ms);
  return 0;
}
