#include "funddata/json_fetch.h"

#include <algorithm>
#include <set>

#include "funddata/web_text.h"
#include "http/bytes.h"
#include "http/web_request.h"

namespace {

bool is_unreserved(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

Text query_escaped(const Text& text) {
  static const char kHex[] = "0123456789ABCDEF";
  Text result;
  for (unsigned char c : text) {
    if (is_unreserved(c)) {
      result += static_cast<char>(c);
    } else {
      result += '%';
      result += kHex[c >> 4];
      result += kHex[c & 0xF];
    }
  }
  return result;
}

std::optional<Text> fetch_json_body(const Text& url, const Text& extra_headers) {
  Text status;
  Bytes body;
  web_request(url, {.extra_headers = extra_headers, .status_text = &status, .reply_bytes = &body});
  if (!is_success_status(status)) return std::nullopt;
  return body;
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
