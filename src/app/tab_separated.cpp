#include "app/tab_separated.h"

#include <algorithm>

#include "text/characters.h"

namespace {

constexpr std::size_t kLongestCode = 16;

}  // namespace

bool is_file_fund_code(std::string_view code) {
  if (code.empty() || code.size() > kLongestCode) return false;
  return std::all_of(code.begin(), code.end(), is_ascii_letter_or_digit);
}

std::vector<std::string_view> tab_fields(std::string_view line, int count) {
  std::vector<std::string_view> fields;
  while (static_cast<int>(fields.size()) + 1 < count) {
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    fields.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  fields.push_back(line.substr(0, line.find('\t')));
  return fields;
}
