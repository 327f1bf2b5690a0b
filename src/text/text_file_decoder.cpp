#include "text/text_file_decoder.h"

#include <utility>

#include "platform/code_page.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Where the lead byte and continuation bytes that end `bytes` start, when
// the next piece's continuation bytes may still join them: the converter
// takes a byte of C0 or more and up to three continuation bytes after it as
// one character, broken or not. bytes.size() when nothing may join.
std::size_t cut_utf8_start(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    return byte >= 0xC0 ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

std::u16string utf16_units(std::string_view bytes, bool little_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto first = static_cast<unsigned char>(bytes[i]);
    auto second = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(
        static_cast<char16_t>(little_endian ? (second << 8 | first) : (first << 8 | second)));
  }
  return units;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

void TextFileDecoder::detect(bool at_end) {
  const std::string_view start = held_;
  for (auto [mark, encoding] :
       {std::pair{kUtf16LeMark, Encoding::kUtf16Le}, std::pair{kUtf16BeMark, Encoding::kUtf16Be},
        std::pair{kUtf8Mark, Encoding::kUtf8}}) {
    if (start.starts_with(mark)) {
      encoding_ = encoding;
      held_.erase(0, mark.size());
      return;
    }
  }
  // Waits while the start held so far may still grow into a mark.
  auto may_grow_into = [&](std::string_view mark) {
    return start.size() < mark.size() && mark.starts_with(start);
  };
  if (at_end ||
      !(may_grow_into(kUtf16LeMark) || may_grow_into(kUtf16BeMark) || may_grow_into(kUtf8Mark))) {
    encoding_ = Encoding::kGbk;
  }
}

Text TextFileDecoder::convert(bool at_end) {
  switch (encoding_) {
    case Encoding::kUnknown:
      return {};
    case Encoding::kGbk:
      return std::exchange(held_, {});
    case Encoding::kUtf8: {
      std::size_t end = at_end ? held_.size() : cut_utf8_start(held_);
      std::u16string units = platform::multibyte_to_wide(std::string_view(held_).substr(0, end),
                                                         platform::kCodePageUtf8);
      held_.erase(0, end);
      return platform::wide_to_multibyte(units, platform::kCodePageGbk);
    }
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      std::u16string units = utf16_units(held_, encoding_ == Encoding::kUtf16Le);
      std::size_t whole = units.size() * 2;
      // A surrogate pair cut in two waits for its second half.
      if (!at_end && !units.empty() && is_high_surrogate(units.back())) {
        units.pop_back();
        whole -= 2;
      }
      held_.erase(0, whole);
      Text text = platform::wide_to_multibyte(units, platform::kCodePageGbk);
      if (at_end && !held_.empty()) {
        text += '?';  // an odd last byte
        held_.clear();
      }
      return text;
    }
  }
  return {};
}

Text TextFileDecoder::decode(std::string_view piece) {
  held_.append(piece);
  if (encoding_ == Encoding::kUnknown) detect(false);
  return convert(false);
}

Text TextFileDecoder::finish() {
  if (encoding_ == Encoding::kUnknown) detect(true);
  return convert(true);
}
