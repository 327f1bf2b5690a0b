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

// `units` as UTF-16 bytes with the byte-order mark of `little_endian`.
std::string utf16(std::u16string_view units, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : units) {
    char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(TextFileDecoder, ReadsEachEncodingByItsMarkWhereverThePiecesEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    Text text;
  };
  using std::string_literals::operator""s;
  const std::string kUtf8Mark = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"empty", "", ""},
      {"GBK as it is", "990001\r\n\xA1\xA1\xB0\xA1\0"s, "990001\r\n\xA1\xA1\xB0\xA1\0"s},
      {"too short for a mark", "\xEF\xBB", "\xEF\xBB"},
      {"a UTF-8 mark alone", kUtf8Mark, ""},
      {"UTF-8 with its mark", kUtf8Mark + "990001\r\n基金\u3000，", gbk("990001\r\n基金　，")},
      {"UTF-8 cut short", kUtf8Mark + "9\xE5\x9F", "9?"},
      {"broken UTF-8, one character", kUtf8Mark + "\t\xFE\xA1\xA1" + "9", "\t?9"},
      {"UTF-8 mark not at the start", "9" + kUtf8Mark, "9" + kUtf8Mark},
      {"UTF-16 LE", utf16(u"99\r\n基\u3000", true), gbk("99\r\n基　")},
      {"UTF-16 BE", utf16(u"9基，", false), gbk("9基，")},
      {"UTF-16 with a zero unit", utf16(u"9\0009"s, true), "9\0009"s},
      {"UTF-16 pair without a GBK form", utf16(u"\U0001F6009", true), "?9"},
      {"UTF-16 lone high surrogate last", utf16(u"9\xD83D", true), "9?"},
      {"UTF-16 odd last byte", utf16(u"9", true) + "9", "9?"},
      {"a UTF-16 mark alone", utf16(u"", true), ""},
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
