#include "app/portfolio.h"

#include <vector>

#include "app/tab_separated.h"
#include "text/decimal.h"

namespace {

constexpr std::string_view kHeader = "code\tshares\tcost\talert_up\talert_down";
constexpr std::string_view kSummaryKey = "#summary_1450\t";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kFields = 5;

// An empty field is an amount not set; anything but a plain non-negative
// decimal spoils the line.
bool read_amount(std::string_view field, int scale, std::optional<std::int64_t>& amount) {
  if (field.empty()) return true;
  amount = decimal_units(field, scale);
  return amount && *amount >= 0;
}

// One line of the file; nothing when it is not well formed.
std::optional<PortfolioEntry> read_line(std::string_view line, std::string_view& code) {
  // Missing trailing fields are empty.
  std::vector<std::string_view> fields = tab_fields(line, kFields);
  fields.resize(kFields);
  code = fields[0];
  if (!is_file_fund_code(code)) return std::nullopt;
  PortfolioEntry entry;
  if (!read_amount(fields[1], kShareScale, entry.shares) ||
      !read_amount(fields[2], kCostScale, entry.cost) ||
      !read_amount(fields[3], kPercentScale, entry.alert_up) ||
      !read_amount(fields[4], kPercentScale, entry.alert_down) || entry.empty()) {
    return std::nullopt;
  }
  return entry;
}

void append_amount(Text& text, const std::optional<std::int64_t>& amount, int scale) {
  text += '\t';
  if (amount) text += units_text(*amount, scale);
}

}  // namespace

const PortfolioEntry* Portfolio::find(const Text& code) const {
  auto found = entries.find(code);
  return found == entries.end() ? nullptr : &found->second;
}

bool Portfolio::set(const Text& code, const PortfolioEntry& entry) {
  if (!is_file_fund_code(code)) return false;
  auto found = entries.find(code);
  if (entry.empty()) {
    if (found == entries.end()) return false;
    entries.erase(found);
    return true;
  }
  if (found != entries.end() && found->second == entry) return false;
  entries[code] = entry;
  return true;
}

Portfolio read_portfolio(std::string_view content) {
  Portfolio portfolio;
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.starts_with(kSummaryKey)) {
      portfolio.daily_summary = line.substr(kSummaryKey.size()) == kOn;
      continue;
    }
    std::string_view code;
    std::optional<PortfolioEntry> entry = read_line(line, code);
    if (!entry) continue;
    auto found = portfolio.entries.find(Text(code));
    if (found != portfolio.entries.end()) {
      found->second = *entry;
    } else if (portfolio.entries.size() < kMostFundsInFile) {
      portfolio.entries.emplace(Text(code), *entry);
    }
  }
  return portfolio;
}

Text portfolio_text(const Portfolio& portfolio) {
  Text text(kHeader);
  text += '\n';
  text += kSummaryKey;
  text += portfolio.daily_summary ? kOn : kOff;
  text += '\n';
  for (const auto& [code, entry] : portfolio.entries) {
    if (entry.empty()) continue;
    text += code;
    append_amount(text, entry.shares, kShareScale);
    append_amount(text, entry.cost, kCostScale);
    append_amount(text, entry.alert_up, kPercentScale);
    append_amount(text, entry.alert_down, kPercentScale);
    text += '\n';
  }
  return text;
}
