// What the program takes for a fund code. Stateless.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/characters.h"

// The length in bytes a code typed into the add box must have: six, whatever
// its characters (six letters, or three double-byte characters, pass too).
inline constexpr std::size_t kTypedFundCodeBytes = 6;

// Six ASCII digits: a fund code as the services write one ("159941").
inline bool is_fund_code(std::string_view text) {
  return text.size() == 6 && all_ascii_digits(text);
}
