#include "app/portfolio_profit.h"

#include "funddata/market_clock.h"
#include "text/decimal.h"
#include "text/gbk_literal.h"

namespace {

// Values and changes are read to the millionth, amounts to the cent.
constexpr int kValueScale = 6;
constexpr int kCentScale = 2;
constexpr std::int64_t kHundredPercent = 100'000'000;  // 100 at kValueScale

__int128 rounded_quotient(__int128 numerator, __int128 denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  __int128 magnitude = numerator < 0 ? -numerator : numerator;
  __int128 quotient = (2 * magnitude + denominator) / (2 * denominator);
  return numerator < 0 ? -quotient : quotient;
}

std::optional<std::int64_t> value_of(const Text& text) { return decimal_units(text, kValueScale); }

// shares (hundredths) x value (millionths), in cents.
std::int64_t cents(std::int64_t shares, std::int64_t value) {
  return rescaled(static_cast<__int128>(shares) * value, kShareScale + kValueScale, kCentScale);
}

Text money(std::int64_t cents) { return units_text(cents, kCentScale, {.thousands = true}); }

// The same with "+" before a gain.
Text signed_money(std::int64_t cents) {
  return units_text(cents, kCentScale, {.plus_sign = true, .thousands = true});
}

// "+1.01%"-style text of hundredths of a percent.
Text percent(std::int64_t hundredths) {
  return units_text(hundredths, kPercentScale, {.plus_sign = true}) + "%";
}

}  // namespace

HoldingDay holding_day(std::int64_t shares, const FundEstimate& values) {
  HoldingDay row;
  // The day of the value the row is of: an estimate of a feeder priced at
  // New York's close is of the day before its time, and is no profit of today.
  row.day = values.value_date.empty() ? stamp_day(values.gztime) : values.value_date;
  std::optional<std::int64_t> last = value_of(values.dwjz);
  if (!last) return row;
  row.held_value = cents(shares, *last);
  if (values.source == EstimateSource::kPublished) {
    std::optional<std::int64_t> change = value_of(values.gszzl);
    if (!change || *change <= -kHundredPercent) return row;
    // value x change / (100 + change): the part of today's value the day added.
    __int128 numerator = static_cast<__int128>(shares) * *last * *change;
    row.profit = static_cast<std::int64_t>(
        rounded_quotient(numerator, static_cast<__int128>(kHundredPercent + *change) * 1'000'000));
  } else {
    std::optional<std::int64_t> estimate = value_of(values.gsz);
    if (!estimate) return row;
    row.profit = cents(shares, *estimate - *last);
  }
  row.base = *row.held_value - (values.source == EstimateSource::kPublished ? *row.profit : 0);
  return row;
}

Text shares_cell(const PortfolioEntry* entry) {
  if (entry == nullptr || !entry->shares) return {};
  return units_text(*entry->shares, kShareScale);
}

Text profit_cell(const PortfolioEntry* entry, const FundEstimate& values) {
  if (entry == nullptr || !entry->shares) return {};
  std::optional<std::int64_t> profit = holding_day(*entry->shares, values).profit;
  return profit ? units_text(*profit, kCentScale) : Text();
}

void PortfolioTotals::add(const HoldingDay& row, const Text& today) {
  if (row.held_value) held_value += *row.held_value;
  if (!row.profit || !row.base || row.day != today) return;
  profit += *row.profit;
  base += *row.base;
}

PortfolioTotals totals_of(std::span<const ListedFund> funds, const Text& today) {
  PortfolioTotals totals;
  for (const ListedFund& fund : funds) {
    if (fund.values == nullptr || fund.entry == nullptr || !fund.entry->shares) continue;
    totals.add(holding_day(*fund.entry->shares, *fund.values), today);
  }
  return totals;
}

std::int64_t profit_percent(const PortfolioTotals& totals) {
  if (totals.base <= 0) return 0;
  return static_cast<std::int64_t>(
      rounded_quotient(static_cast<__int128>(totals.profit) * 10'000, totals.base));
}

Text todays_profit_text(const PortfolioTotals& totals) {
  return signed_money(totals.profit) + gbk("元 (") + percent(profit_percent(totals)) + ")";
}

Text totals_line(const PortfolioTotals& totals) {
  return gbk("持有金额 ") + money(totals.held_value) + gbk("元  今日估算收益 ") +
         todays_profit_text(totals);
}

Text holding_overview(const PortfolioEntry& entry, const FundEstimate& values) {
  if (!entry.shares) return {};
  std::optional<std::int64_t> last = value_of(values.dwjz);
  Text text =
      gbk("持有份额:") + units_text(*entry.shares, kShareScale, {.thousands = true}) + gbk("份");
  if (last) text += gbk("  持有金额:") + money(cents(*entry.shares, *last)) + gbk("元");
  if (!entry.cost) return text;
  text += "\r\n" + gbk("成本价:") + units_text(*entry.cost, kCostScale);
  if (!last) return text;
  // The cost per share in the values' millionths.
  std::int64_t cost = *entry.cost * 100;
  text += gbk("  持有收益:") + signed_money(cents(*entry.shares, *last - cost)) + gbk("元");
  if (cost > 0) {
    text += "(";
    text += percent(static_cast<std::int64_t>(
        rounded_quotient(static_cast<__int128>(*last - cost) * 10'000, cost)));
    text += ")";
  }
  return text;
}
