// Text files in GBK, UTF-8 with its mark and UTF-16 with its mark, read into
// GBK text whole, cut in two at every place and fed byte by byte: a cut
// never changes the text.
#include "text/text_file_decoder.h"

#include <gtest/gtest.h>

#include "text/gbk_literal.h"

namespace {

Text decoded_in_pieces(std::string_view bytes, std::size_t first_piece, std::size_t piece) {
  TextFileDecoder decoder;
  Text text = decoder.decode(bytes.substr(0, first_piece));
  for (std::size_t at = first_piece; at < bytes.size(); at += piece) {
    text += decoder.decode(bytes.substr(at, piece));
  }
  return text + decoder.finish();
}

TEST(TextFileDecoder, ReadsEachEncodingByItsMarkWhereverThePiecesEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    Text text;
  };
  using std::string_literals::operator""s;
  const Case cases[] = {
      {"empty", "", ""},
      {"GBK as it is", "990001\r\n\xA1\xA1\xB0\xA1\0"s, "990001\r\n\xA1\xA1\xB0\xA1\0"s},
      {"too short for a mark", "\xEF\xBB", "\xEF\xBB"},
      {"a UTF-8 mark alone", "\xEF\xBB\xBF", ""},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "990001\r\n基金\u3000，",
       gbk("990001\r\n基金　，")},
      {"UTF-8 cut short",
       "\xEF\xBB\xBF"
       "9\xE5\x9F",
       "9?"},
      {"UTF-8 mark not at the start", "9\xEF\xBB\xBF", "9\xEF\xBB\xBF"},
      {"UTF-16 LE",
       "\xFF\xFE"
       "9\0"
       "9\0"
       "\r\0\n\0"
       "\xFA\x57"
       "\0\x30"s,
       gbk("99\r\n基　")},
      {"UTF-16 BE",
       "\xFE\xFF"
       "\0"
       "9"
       "\x57\xFA"
       "\xFF\x0C"s,
       gbk("9基，")},
      {"UTF-16 with a zero unit",
       "\xFF\xFE"
       "9\0\0\0"
       "9\0"s,
       "9\0"
       "9"s},
      {"UTF-16 pair without a GBK form",
       "\xFF\xFE"
       "\x3D\xD8\x00\xDE"
       "9\0"s,
       "?9"},
      {"UTF-16 lone high surrogate last",
       "\xFF\xFE"
       "9\0\x3D\xD8"s,
       "9?"},
      {"UTF-16 odd last byte",
       "\xFF\xFE"
       "9\0"
       "9"s,
       "9?"},
      {"a UTF-16 mark alone", "\xFF\xFE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decoded_in_pieces(c.bytes, c.bytes.size(), 1), c.text);
    EXPECT_EQ(decoded_in_pieces(c.bytes, 0, 1), c.text);
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(decoded_in_pieces(c.bytes, cut, c.bytes.size()), c.text) << "cut at " << cut;
    }
  }
}

}  // namespace
