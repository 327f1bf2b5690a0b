// Reads arbitrary bytes as a watch-list file and checks what must hold
// whatever the input: the entries do not depend on where the pieces of the
// file end; no entry is longer than kLongestEntry or holds a line end, a
// blank, a tab or a comma; and the saved form of the codes (one a line, CR
// LF) reads back as the same codes, unless a code could be taken for a
// shared list's prefix or the file's first code for a byte-order mark.

#include <string_view>
#include <vector>

#include "app/watch_list_reader.h"
#include "fuzz/fuzz_input.h"

namespace {

std::vector<Text> read(std::string_view bytes, std::size_t piece) {
  std::vector<Text> entries;
  WatchListReader reader([&](const Text& entry) {
    entries.push_back(entry);
    return true;
  });
  for (std::size_t at = 0; at < bytes.size(); at += piece) reader.feed(bytes.substr(at, piece));
  reader.finish();
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  std::size_t piece = input.byte() % 16 + 1;
  const std::string bytes = input.rest();
  const std::vector<Text> whole = read(bytes, bytes.size() + 1);
  check(read(bytes, piece) == whole);
  Text saved;
  std::vector<Text> codes;
  bool plain = true;
  for (const Text& entry : whole) {
    check(entry.size() <= kLongestEntry);
    check(entry.find_first_of(std::string_view("\r\n \t,", 5)) == Text::npos);
    if (entry.empty()) continue;
    codes.push_back(entry);
    saved += entry + "\r\n";
    plain = plain && entry.find(':') == Text::npos;
  }
  const auto first = saved.empty() ? 0 : static_cast<unsigned char>(saved[0]);
  if (plain && first != 0xEF && first != 0xFE && first != 0xFF) {
    check(read(saved, saved.size() + 1) == codes);
  }
  return 0;
}
