// What the user's own tab-separated files (the estimate record, the
// holdings) have in common: the fund code a line may carry, the most funds a
// file is read for, and the cutting of a line into its fields. Stateless.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Far more funds than any watch list holds: a damaged or made-up file of
// millions of codes cannot fill the memory.
inline constexpr std::size_t kMostFundsInFile = 5000;

// 1 to 16 ASCII letters and digits: a code a line of such a file can carry.
bool is_file_fund_code(std::string_view code);

// The tab-separated fields of `line`, at most `count` (the last holding the
// rest of the line up to its next tab); fewer when the line has fewer.
std::vector<std::string_view> tab_fields(std::string_view line, int count);
