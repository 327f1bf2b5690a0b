// Reads arbitrary bytes as a cache file of a kind and checks what must hold
// whatever the input: what is read from a file writes back to a file that
// reads as the same entries, and every entry's URL and report date could be
// written as one field of its line.

#include "funddata/disk_cache.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  Text kind = input.text(12);
  std::optional<CachedReplies> read = read_disk_cache(kind, input.rest());
  if (!read) return 0;
  for (const auto& [url, reply] : *read) {
    check(!url.empty() && url.find_first_of(" \n") == Text::npos);
    check(reply.report_date.find_first_of(" \n") == Text::npos && reply.report_date != "-");
  }
  check(read_disk_cache(kind, disk_cache_text(kind, *read)) == read);
  return 0;
}
