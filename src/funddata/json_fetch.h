// The fetch shared by the fund-data services that answer in JSON, and the
// cutting of a list of codes into the requests that carry them. The readers
// of the replies stay with each service. Synchronous on the user-interface
// thread; each request lets pending window events run.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "text/text.h"

// GET `url` with the header lines `extra_headers` (CR LF separated): the
// reply's body bytes (UTF-8 as the services send it) when a 2xx reply
// arrived whole; nothing for any failure of the exchange or another status.
std::optional<Text> fetch_json_body(const Text& url, const Text& extra_headers = {});

// `text` as it goes into a query value: each byte other than a letter,
// digit, "-", ".", "_" or "~" percent-encoded, so a comma, "&" or blank in a
// code cannot split a list or add a query key.
Text query_escaped(const Text& text);

// The distinct non-empty `items` in their first order, in pieces of at most
// `per_piece` (at least one).
std::vector<std::vector<Text>> distinct_chunks(const std::vector<Text>& items,
                                               std::size_t per_piece);
