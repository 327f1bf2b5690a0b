#include "text/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DecimalUnits, ReadsAWholePlainDecimalRoundingHalfAwayFromZero) {
  struct Case {
    std::string_view text;
    int scale;
    std::optional<std::int64_t> units;
  } cases[] = {
      {"1000", 2, 100000},
      {"1000.5", 2, 100050},
      {"1.2345", 4, 12345},
      {"0.005", 2, 1},  // half a hundredth rounds up
      {"0.0049", 2, 0},
      {"-0.005", 2, -1},  // and away from zero below it
      {".5", 1, 5},
      {"3.", 0, 3},
      {"007.10", 2, 710},
      {"2.5", 0, 3},
      {"1000000000000", 2, 100000000000000},
      {"10000000000000.01", 2, std::nullopt},  // beyond the largest amount
      {"", 2, std::nullopt},
      {"-", 2, std::nullopt},
      {".", 2, std::nullopt},
      {"1.2.3", 2, std::nullopt},
      {" 1", 2, std::nullopt},
      {"1 ", 2, std::nullopt},
      {"+1", 2, std::nullopt},
      {"1e3", 2, std::nullopt},
      {"1,000", 2, std::nullopt},
      {"abc", 2, std::nullopt},
      {"99999999999999999999999999", 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decimal_units(c.text, c.scale), c.units) << c.text;
}

TEST(DecimalUnits, CountsDecimalPlaces) {
  EXPECT_EQ(decimal_places("12"), 0);
  EXPECT_EQ(decimal_places("12.345"), 3);
  EXPECT_EQ(decimal_places("12."), 0);
}

TEST(DecimalUnits, RescalesHalfAwayFromZero) {
  EXPECT_EQ(rescaled(123456, 4, 2), 1235);
  EXPECT_EQ(rescaled(-123450, 4, 2), -1235);
  EXPECT_EQ(rescaled(-123449, 4, 2), -1234);
  EXPECT_EQ(rescaled(5, 0, 0), 5);
}

TEST(DecimalUnits, WritesUnitsWithSignAndSeparatorsAsAsked) {
  constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t units;
    int scale;
    UnitsTextOptions options;
    Text text;
  } cases[] = {
      {123450, 2, {}, "1234.50"},
      {-5, 2, {}, "-0.05"},
      {0, 2, {.plus_sign = true}, "0.00"},
      {12345, 2, {.plus_sign = true}, "+123.45"},
      {1234567, 2, {.thousands = true}, "12,345.67"},
      {-123456789, 2, {.plus_sign = true, .thousands = true}, "-1,234,567.89"},
      {100000, 2, {.thousands = true}, "1,000.00"},
      {99999, 2, {.thousands = true}, "999.99"},
      {7, 0, {}, "7"},
      {12345, 4, {}, "1.2345"},
      {kSmallest, 0, {}, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(units_text(c.units, c.scale, c.options), c.text);
}

}  // namespace
