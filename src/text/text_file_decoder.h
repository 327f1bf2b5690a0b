// Turns the bytes of a text file, fed piece by piece, into the program's GBK
// text. A file that opens with a byte-order mark is read in its encoding: FF FE
// UTF-16 little-endian, FE FF UTF-16 big-endian, EF BB BF UTF-8; the mark is
// dropped and a character with no GBK form becomes "?". Any other file is
// GBK already and passes as it is. Between pieces it holds only the bytes of
// one cut character. One decoder per file; not thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

class TextFileDecoder {
 public:
  // The GBK text of the next piece of the file. A character cut at the
  // piece's end is held and comes out with the next piece.
  Text decode(std::string_view piece);
  // The end of the file: what is still held (a cut-short character as "?";
  // a file too short for a mark as it is).
  Text finish();

 private:
  enum class Encoding { kUnknown, kGbk, kUtf8, kUtf16Le, kUtf16Be };

  // Decides the encoding once enough of the file's start is held.
  void detect(bool at_end);
  Text convert(bool at_end);

  Encoding encoding_ = Encoding::kUnknown;
  std::string held_;  // bytes not yet converted
};
