// The ASCII character classes the readers test bytes with. A byte of 0x80
// or above (part of a GBK or UTF-8 character) is none of them. Stateless.
#pragma once

#include <algorithm>
#include <string_view>

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline bool is_ascii_letter_or_digit(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// True when `text` is not empty and every byte of it is an ASCII digit.
inline bool all_ascii_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit);
}
