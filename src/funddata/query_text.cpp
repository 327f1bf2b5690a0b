#include "funddata/query_text.h"

#include <algorithm>
#include <set>

#include "text/characters.h"

namespace {

bool is_unreserved(char c) {
  return is_ascii_letter_or_digit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

Text query_escaped(const Text& text) {
  static const char kHex[] = "0123456789ABCDEF";
  Text result;
  for (char c : text) {
    if (is_unreserved(c)) {
      result += c;
    } else {
      auto byte = static_cast<unsigned char>(c);
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0xF];
    }
  }
  return result;
}

Text comma_separated(const std::vector<Text>& items) {
  Text list;
  for (const Text& item : items) {
    if (!list.empty()) list += ',';
    list += item;
  }
  return list;
}

std::vector<std::vector<Text>> distinct_chunks(const std::vector<Text>& items,
                                               std::size_t per_piece) {
  per_piece = std::max<std::size_t>(per_piece, 1);
  std::vector<std::vector<Text>> chunks;
  std::set<Text> seen;
  for (const Text& item : items) {
    if (item.empty() || !seen.insert(item).second) continue;
    if (chunks.empty() || chunks.back().size() == per_piece) chunks.emplace_back();
    chunks.back().push_back(item);
  }
  return chunks;
}
