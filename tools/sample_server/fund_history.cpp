#include "sample_server/fund_history.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

#include "sample_server/holdings_page.h"
#include "sample_server/sample_data.h"
#include "sample_server/stock_quotes.h"

namespace sample {
namespace {

using Day = std::chrono::sys_days;

// How many weekdays every series is made over; the replies serve the
// newest of them.
constexpr int kMadeDays = 80;
constexpr Day kQuoteDay{std::chrono::year(2026) / 12 / 11};    // the quotes' session
constexpr Day kNewYorkDay{std::chrono::year(2026) / 12 / 10};  // New York's last session
constexpr Day kSuspendedSince{std::chrono::year(2026) / 12 / 7};
constexpr Day kDividendDay{std::chrono::year(2026) / 11 / 20};  // 990022's

bool is_weekday(Day day) {
  std::chrono::weekday w{day};
  return w != std::chrono::Saturday && w != std::chrono::Sunday;
}

Day weekday_before(Day day) {
  do day -= std::chrono::days(1);
  while (!is_weekday(day));
  return day;
}

// `count` weekdays ending at `last` (a weekday), oldest first.
std::vector<Day> weekdays_ending(Day last, int count) {
  std::vector<Day> days(static_cast<std::size_t>(count));
  for (int i = count - 1; i >= 0; --i) {
    days[static_cast<std::size_t>(i)] = last;
    last = weekday_before(last);
  }
  return days;
}

std::string date_text(Day day) {
  std::chrono::year_month_day date{day};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

std::optional<Day> day_of(std::string_view text) {
  int y = 0;
  unsigned m = 0, d = 0;
  if (text.size() != 10 || std::sscanf(std::string(text).c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3) {
    return std::nullopt;
  }
  std::chrono::year_month_day date{std::chrono::year(y) / m / d};
  return date.ok() ? std::optional(Day(date)) : std::nullopt;
}

std::string number(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  std::string text = buffer;
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);  // "-0.00" reads "0.00"
  }
  return text;
}

// A standard normal number fixed by `key` and `day` (Box-Muller over two
// hashed uniforms).
double noise(std::string_view key, Day day) {
  std::uint64_t state = 1469598103934665603ull;
  for (char c : key) state = (state ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  state ^= static_cast<std::uint64_t>(day.time_since_epoch().count()) * 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
  };
  double u1 = std::max(next(), 1e-12), u2 = next();
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

unsigned seed_of(std::string_view text) {
  unsigned seed = 0;
  for (char c : text) seed = seed * 31 + static_cast<unsigned char>(c);
  return seed;
}

// The factors, in percent a session: the mainland market (the index's own
// change), Hong Kong's and New York's.
double market(Day day) { return 0.04 + 1.0 * noise("market", day); }
double hong_kong(Day day) { return 0.6 * market(day) + 0.9 * noise("hong kong", day); }
double new_york(Day day) { return 0.03 + 1.1 * noise("new york", day); }

// A security's change on its session `day`, before rounding to its closes.
double made_change(const SampleStock& stock, Day day) {
  std::string_view secid = stock.secid;
  if (secid == "1.000300") return market(day);
  unsigned seed = seed_of(secid);
  double beta = 0.7 + (seed % 7) / 10.0;
  double own = (1.0 + (seed % 5) / 5.0) * noise(secid, day);
  if (secid == "1.513100") return new_york(weekday_before(day)) + 0.2 * noise(secid, day);
  if (secid == "0.159941") return hong_kong(day) + 0.2 * noise(secid, day);
  switch (market_of(stock)) {
    case SampleMarket::kHongKong:
      return hong_kong(day) + own;
    case SampleMarket::kUnitedStates:
      return beta * new_york(day) + own;
    case SampleMarket::kMainland:
      break;
  }
  return beta * market(day) + own;
}

bool is_suspended(const SampleStock& stock) { return std::string_view(stock.change) == "-"; }

int decimals_of(const SampleStock& stock) {
  std::string_view price = stock.price;
  std::size_t point = price.find('.');
  return point == std::string_view::npos ? 2 : static_cast<int>(price.size() - point - 1);
}

// A security's closes by session day, rounded to its decimals: the last one
// its quote's price with its change, the earlier ones back from it.
std::map<Day, double> closes_of(const SampleStock& stock) {
  bool suspended = is_suspended(stock);
  Day last = market_of(stock) == SampleMarket::kUnitedStates ? kNewYorkDay
             : suspended                                     ? weekday_before(kSuspendedSince)
                                                             : kQuoteDay;
  std::vector<Day> days = weekdays_ending(last, kMadeDays);
  double close = suspended ? 10.0 : std::stod(stock.price);
  double scale = std::pow(10.0, decimals_of(stock));
  std::map<Day, double> closes;
  for (std::size_t i = days.size(); i-- > 0;) {
    closes[days[i]] = std::round(close * scale) / scale;
    double change =
        i + 1 == days.size() && !suspended ? std::stod(stock.change) : made_change(stock, days[i]);
    close /= 1 + change / 100;
  }
  return closes;
}

// The change of `closes` (by value day) from the last close up to
// `previous` to the last one up to `day`; 0 without a session in between.
double change_between(const std::map<Day, double>& closes, Day previous, Day day) {
  auto now = closes.upper_bound(day), before = closes.upper_bound(previous);
  if (now == closes.begin() || before == closes.begin() || now == before) return 0;
  return (std::prev(now)->second / std::prev(before)->second - 1) * 100;
}

// What a fund truly holds besides what its page shows.
struct HiddenPortfolio {
  double stock_share = 100;  // percent of net value in stocks, the published ones included
  bool own_market = false;   // the undisclosed stocks follow the market; else the top ten
  double beta = 1;           // of the undisclosed stocks to the market
  double fund_share = 100;   // a feeder's share in its target fund, percent
  double alpha = 0;          // percent a day
  double noise = 0.1;        // percent a day
};

HiddenPortfolio hidden_portfolio_of(const SampleFund& fund) {
  std::string_view code = fund.code;
  if (code == "990025") {
    return {.stock_share = 60, .own_market = true, .beta = 1.35, .alpha = 0.02, .noise = 0.05};
  }
  HiddenPortfolio hidden;
  if (!fund.stock_share.empty()) hidden.stock_share = std::stod(fund.stock_share);
  if (!fund.fund_share.empty()) hidden.fund_share = std::stod(fund.fund_share);
  if (code.size() == 6 && (code.starts_with("96") || code.starts_with("95"))) {
    // Generated computed funds: a market of their own, of many strengths.
    int n = std::stoi(std::string(code.substr(2)));
    hidden.stock_share = 60 + n % 31;
    hidden.own_market = true;
    hidden.beta = 0.7 + (n % 7) / 10.0;
    hidden.fund_share = 80 + n % 16;
    hidden.alpha = (n % 5 - 2) / 100.0;
    hidden.noise = 0.08;
  }
  return hidden;
}

// What a fund's published changes are made from: its hidden portfolio and
// the closes of what it holds, by the day of the value each is of.
struct FundMaking {
  const SampleFund& fund;
  HiddenPortfolio hidden;
  std::vector<std::pair<double, std::map<Day, double>>> stocks;  // share, closes
  std::map<Day, double> target;                                  // a feeder's target's closes
};

FundMaking making_of(const SampleFund& fund) {
  FundMaking making{fund, hidden_portfolio_of(fund), {}, {}};
  if (!fund.etf_code.empty()) {
    const SampleStock* target =
        find_stock((fund.etf_code.starts_with('5') ? "1." : "0.") + fund.etf_code);
    for (const auto& [session, close] : closes_of(*target)) {
      // A target of New York stocks moves the value of the weekday before
      // its session.
      making.target[fund.etf_code == "513100" ? weekday_before(session) : session] = close;
    }
    return making;
  }
  for (const PublishedHolding& holding : published_holdings(fund)) {
    making.stocks.emplace_back(holding.share, closes_of(*holding.stock));
  }
  return making;
}

// The change the hidden portfolio made from `previous` to `day`.
double hidden_change(const FundMaking& making, Day previous, Day day) {
  const HiddenPortfolio& hidden = making.hidden;
  double change = hidden.alpha + hidden.noise * noise(making.fund.code, day);
  if (!making.fund.etf_code.empty()) {
    return change + hidden.fund_share / 100 * change_between(making.target, previous, day);
  }
  double weights = 0, weighted = 0;
  for (const auto& [share, closes] : making.stocks) {
    weights += share;
    weighted += share * change_between(closes, previous, day);
  }
  if (weights <= 0) return change + 0.01;  // a bond fund: a little every day
  double undisclosed = std::max(0.0, hidden.stock_share - weights);
  double follows = hidden.own_market ? hidden.beta * market(day) +
                                           0.5 * noise(making.fund.code + " undisclosed", day)
                                     : weighted / weights;
  return change + weighted / 100 + undisclosed / 100 * follows;
}

}  // namespace

std::string daily_closes_reply(std::string_view secid, int count) {
  const SampleStock* stock = find_stock(secid);
  if (stock == nullptr) {
    return "{\"rc\":0,\"rt\":17,\"svr\":181735134,\"lt\":1,\"full\":0,\"dlmkts\":\"\","
           "\"data\":null}";
  }
  std::map<Day, double> closes = closes_of(*stock);
  count = std::clamp(count, 0, 61);
  auto first = std::prev(closes.end(), std::min<std::ptrdiff_t>(count, std::ssize(closes)));
  std::string format = "%." + std::to_string(decimals_of(*stock)) + "f";
  std::string lines;
  for (auto it = first; it != closes.end(); ++it) {
    lines += (lines.empty() ? "\"" : ",\"") + date_text(it->first) + "," +
             number(format.c_str(), it->second) + "\"";
  }
  std::string_view id = stock->secid;
  std::string pre =
      first == closes.begin() ? "0" : number(format.c_str(), std::prev(first)->second);
  return "{\"rc\":0,\"rt\":17,\"svr\":181735134,\"lt\":1,\"full\":0,\"dlmkts\":\"\","
         "\"data\":{\"code\":\"" +
         std::string(stock->code) + "\",\"market\":" + std::string(id.substr(0, id.find('.'))) +
         ",\"name\":\"" + stock->name + "\",\"decimal\":" + std::to_string(decimals_of(*stock)) +
         ",\"dktotal\":" + std::to_string(closes.size()) + ",\"preKPrice\":" + pre +
         ",\"klines\":[" + lines + "]}}";
}

std::string net_value_history_reply(std::string_view code, int count) {
  const std::string tail =
      ",\"ErrCode\":0,\"Success\":true,\"ErrMsg\":null,\"Message\":null,\"ErrorCode\":\"0\","
      "\"ErrorMessage\":null,\"ErrorMsgLst\":null,\"TotalCount\":";
  std::optional<SampleFund> fund = find_fund(code);
  std::optional<Day> last = fund ? day_of(fund->pdate) : std::nullopt;
  if (!last) return "{\"Datas\":null" + tail + "0,\"Expansion\":null}";
  std::vector<Day> days = weekdays_ending(*last, kMadeDays);
  if (std::optional<Day> founded = day_of(fund->establishment_date)) {
    std::erase_if(days, [&](Day day) { return day < *founded; });
  }
  const bool pays_a_dividend = fund->code == "990022";

  // Back from the published value: each day's value before its change.
  struct Published {
    Day day;
    double value;
    std::string change;
  };
  std::vector<Published> published;
  const FundMaking making = making_of(*fund);
  double value = std::stod(fund->dwjz);
  for (std::size_t i = days.size(); i-- > 0;) {
    bool first = i == 0;
    double change = first ? 0 : hidden_change(making, days[i - 1], days[i]);
    std::string change_text = first ? "" : number("%.2f", change);
    if (i + 1 == days.size()) change_text = fund->navchgrt;  // as the valuation says
    bool dividend_day = pays_a_dividend && days[i] == kDividendDay;
    if (dividend_day) change_text.clear();
    published.push_back({days[i], value, change_text});
    if (dividend_day) value += 0.05;  // paid out that day
    value /= 1 + (change_text.empty() ? change : std::stod(change_text)) / 100;
  }
  count = std::clamp(count, 0, 60);
  if (published.size() > static_cast<std::size_t>(count)) published.resize(count);
  std::string items;
  for (const Published& day : published) {
    std::string nav = number("%.4f", day.value);
    items += std::string(items.empty() ? "" : ",") + "{\"FSRQ\":\"" + date_text(day.day) +
             "\",\"DWJZ\":\"" + nav + "\",\"JZZZL\":\"" + day.change + "\",\"LJJZ\":\"" +
             number("%.4f", day.value + 0.5) +
             "\",\"NAVTYPE\":\"1\",\"RATE\":\"--\",\"MUI\":\"--\",\"SYI\":\"--\"}";
  }
  return "{\"Datas\":[" + items + "]" + tail + std::to_string(days.size()) + ",\"Expansion\":null}";
}

}  // namespace sample
