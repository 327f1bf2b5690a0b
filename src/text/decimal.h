// Exact decimal amounts: a plain decimal text read into whole units of a
// fixed scale (hundredths of a share, ten-thousandths of a yuan), and such
// units written back with their decimals, an optional sign and thousands
// separators. Sums and products of units stay exact, so money shows as it
// is counted. Stateless; independent of the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/text.h"

// The largest magnitude decimal_units gives: far beyond any holding, and
// small enough that the product of two such amounts fits in 128 bits.
inline constexpr std::int64_t kLargestUnits = 1'000'000'000'000'000;  // 1e15

// The whole of `text` as a plain decimal ("12", "-0.5", "1.2345", ".5",
// "3.") in units of 10^-scale, rounded half away from zero past `scale`
// decimals; nothing for anything else (blanks, exponents, a second point, no
// digit) or beyond kLargestUnits.
std::optional<std::int64_t> decimal_units(std::string_view text, int scale);

// The count of digits after the point of `text` (0 without a point).
int decimal_places(std::string_view text);

// `units` / 10^scale rounded half away from zero to whole units of
// 10^-to_scale (to_scale <= scale).
std::int64_t rescaled(__int128 units, int scale, int to_scale);

struct UnitsTextOptions {
  bool plus_sign = false;  // "+" before a value above zero
  bool thousands = false;  // "," between groups of three digits before the point
};

// `units` of 10^-scale with `scale` decimals: "-1234.50", or with the
// options "+1,234.50". Zero has no sign.
Text units_text(std::int64_t units, int scale, const UnitsTextOptions& options = {});
