// The parts the services build their request URLs from: a query value
// escaped, a list joined with commas, and many codes cut into the requests
// that carry them. Stateless.
#pragma once

#include <cstddef>
#include <vector>

#include "text/text.h"

// `text` as it goes into a query value: each byte other than a letter,
// digit, "-", ".", "_" or "~" percent-encoded, so a comma, "&" or blank in a
// code cannot split a list or add a query key.
Text query_escaped(const Text& text);

// `items` in their order, separated by commas.
Text comma_separated(const std::vector<Text>& items);

// The distinct non-empty `items` in their first order, in pieces of at most
// `per_piece` (at least one).
std::vector<std::vector<Text>> distinct_chunks(const std::vector<Text>& items,
                                               std::size_t per_piece);
