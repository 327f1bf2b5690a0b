// Watch-list files as other editors and careless hands leave them: codes
// between blanks, tabs, commas and full-width spaces, a byte-order mark,
// UTF-16, a zero byte, a shared list's "fundwatch:" line, an endless line;
// each read whole, cut in two at every place and fed byte by byte.
#include "app/watch_list_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/gbk_literal.h"

namespace {

using std::string_literals::operator""s;

std::vector<Text> entries_in_pieces(std::string_view bytes, std::size_t first_piece,
                                    std::size_t piece) {
  std::vector<Text> entries;
  WatchListReader reader([&](const Text& entry) {
    entries.push_back(entry);
    return true;
  });
  reader.feed(bytes.substr(0, first_piece));
  for (std::size_t at = first_piece; at < bytes.size(); at += piece) {
    reader.feed(bytes.substr(at, piece));
  }
  reader.finish();
  return entries;
}

// `text` as UTF-16 little-endian with its mark; ASCII only.
std::string utf16le(std::string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

TEST(WatchListReader, ReadsCodesHoweverTheFileWasWritten) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Text> entries;
  };
  const std::vector<Text> kPqr = {"P", "Q", "R"};
  const Case cases[] = {
      {"blanks, tabs and commas", "P Q\tR", kPqr},
      {"separators run together", " P, Q ,,\t R ,", kPqr},
      {"full-width separators", gbk("P　Q，R、S"), {"P", "Q", "R", "S"}},
      {"a line of separators inside", "P\r\n , \r\nQ", {"P", "", "Q"}},
      {"a UTF-8 mark", "\xEF\xBB\xBFP\r\nQ\r\nR\r\n", kPqr},
      {"UTF-8 with its mark and full-width spaces", "\xEF\xBB\xBF\u3000P\u3000Q\r\nR", kPqr},
      {"UTF-16 LE with its mark", utf16le("P\r\nQ R\r\n"), kPqr},
      {"UTF-16 BE with its mark", "\xFE\xFF\0P\0\n\0Q\0,\0R"s, kPqr},
      {"a zero byte inside a code", "P\r\nQ\0X\r\nR"s, {"P", "Q\0X"s, "R"}},
      {"a zero byte alone on a line", "P\r\n\0\r\nQ"s, {"P", "\0"s, "Q"}},
      {"a shared list", "fundwatch:P,Q,R", kPqr},
      {"a shared list in capitals, with a line end", "FUNDWATCH:P,Q,R\r\n", kPqr},
      {"a shared list after blank lines", "\r\n\r\nfundwatch:P,Q\r\nR", kPqr},
      {"a shared list below codes", "P\r\nfundwatch:Q,R", kPqr},
      {"an empty shared list", "fundwatch:", {}},
      {"the prefix not first on its line", "P fundwatch:Q", {"P", "fundwatch:Q"}},
      {"an endless line", std::string(100000, '9') + ",P", {std::string(kLongestEntry, '9'), "P"}},
      {"a stray lead byte before a comma", "P\xB0,Q", {"P\xB0", "Q"}},
      {"a GBK character ending in A1 before a full-width space",
       "P\xB0\xA1\xA1\xA1Q",
       {"P\xB0\xA1", "Q"}},
      {"six blank lines alone", "\r\n\n\r\r\n\n\n", {}},
      {"eight blank lines alone", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(entries_in_pieces(c.bytes, c.bytes.size(), 1), c.entries);
    EXPECT_EQ(entries_in_pieces(c.bytes, 0, 1), c.entries);
    for (std::size_t cut = 1; cut < std::min<std::size_t>(c.bytes.size(), 100); ++cut) {
      ASSERT_EQ(entries_in_pieces(c.bytes, cut, c.bytes.size()), c.entries) << "cut at " << cut;
    }
  }
}

TEST(WatchListReader, StopsWhenTheTakerSaysSo) {
  std::vector<Text> entries;
  WatchListReader reader([&](const Text& entry) {
    entries.push_back(entry);
    return entries.size() < 2;
  });
  EXPECT_FALSE(reader.feed("P Q R\r\n"));
  EXPECT_FALSE(reader.feed("S\r\n"));
  reader.finish();
  EXPECT_EQ(entries, (std::vector<Text>{"P", "Q"}));
}

}  // namespace
