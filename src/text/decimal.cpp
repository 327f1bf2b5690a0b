#include "text/decimal.h"

#include <string>

#include "text/characters.h"

namespace {

constexpr int kLargestScale = 12;

__int128 power_of_ten(int exponent) {
  __int128 result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}

}  // namespace

std::optional<std::int64_t> decimal_units(std::string_view text, int scale) {
  if (scale < 0 || scale > kLargestScale) return std::nullopt;
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (!is_ascii_digit(c)) return std::nullopt;
    }
  }
  // Leading zeros carry nothing; more digits than that cannot be in range.
  std::size_t first = whole.find_first_not_of('0');
  whole = first == std::string_view::npos ? std::string_view() : whole.substr(first);
  if (whole.size() > 18) return std::nullopt;
  __int128 units = 0;
  for (char c : whole) units = units * 10 + (c - '0');
  units *= power_of_ten(scale);
  for (int i = 0; i < scale; ++i) {
    std::size_t at = static_cast<std::size_t>(i);
    units += (at < fraction.size() ? fraction[at] - '0' : 0) * power_of_ten(scale - 1 - i);
  }
  // Half away from zero: the first dropped digit decides.
  if (fraction.size() > static_cast<std::size_t>(scale) && fraction[scale] >= '5') ++units;
  if (units > kLargestUnits) return std::nullopt;
  auto result = static_cast<std::int64_t>(units);
  return negative ? -result : result;
}

int decimal_places(std::string_view text) {
  std::size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::int64_t rescaled(__int128 units, int scale, int to_scale) {
  __int128 divisor = power_of_ten(scale - to_scale);
  __int128 magnitude = units < 0 ? -units : units;
  __int128 result = (magnitude + divisor / 2) / divisor;
  return static_cast<std::int64_t>(units < 0 ? -result : result);
}

Text units_text(std::int64_t units, int scale, const UnitsTextOptions& options) {
  // Through unsigned, so that the smallest int64 has a magnitude too.
  std::uint64_t magnitude =
      units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::string digits = std::to_string(magnitude);
  if (digits.size() <= static_cast<std::size_t>(scale)) {
    digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
  }
  std::size_t whole_digits = digits.size() - static_cast<std::size_t>(scale);
  std::string whole = digits.substr(0, whole_digits);
  if (options.thousands) {
    for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ",");
  }
  Text text;
  if (units < 0) text = "-";
  if (units > 0 && options.plus_sign) text = "+";
  text += whole;
  if (scale > 0) text += "." + digits.substr(whole_digits);
  return text;
}
