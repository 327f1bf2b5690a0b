// Reads a watch-list file, fed piece by piece, into its entries: the codes in
// file order, with an empty entry for each blank line among them. Whatever
// editor wrote the file: GBK, or UTF-8 or UTF-16 with a byte-order mark
// (text/text_file_decoder.h); lines ended by CR LF, a lone CR or a lone LF;
// codes separated by blanks, tabs, commas (, ， 、) or full-width spaces; a
// zero byte is a character like any other. Holds one entry at a time, so
// any file is read in bounded memory. One reader per file; not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "text/text.h"
#include "text/text_file_decoder.h"

// What a shared watch list starts with: "fundwatch:000001,161725". A line
// whose first code carries it is read without it.
inline constexpr std::string_view kSharedListPrefix = "fundwatch:";

// An entry longer than this is no code; only its first bytes are kept.
inline constexpr std::size_t kLongestEntry = 64;

class WatchListReader {
 public:
  // Takes the next entry; false stops the reading.
  using Take = std::function<bool(const Text& entry)>;

  explicit WatchListReader(Take take);

  // Reads the next piece of the file's bytes; false once `take` has stopped
  // the reading (further pieces are then ignored).
  bool feed(std::string_view piece);
  // The end of the file: hands over the last entries. Up to three blank
  // lines at each end of the file are dropped; each other line without a
  // code is one empty entry.
  void finish();

 private:
  void read_text(const Text& gbk);
  void read_character(std::string_view character);
  void end_entry();
  void end_line();
  void hand_over(const Text& entry);
  void hand_over_blank_lines(std::uint64_t dropped);

  Take take_;
  TextFileDecoder decoder_;
  bool stopped_ = false;
  int lead_byte_ = -1;             // a GBK lead byte waiting for its second byte
  bool after_cr_ = false;          // the last character was CR: an LF now ends no line
  Text entry_;                     // the entry being read, at most kLongestEntry bytes
  bool entry_full_ = false;        // the entry's further characters are dropped
  bool line_started_ = false;      // the line holds some character
  bool line_has_entry_ = false;    // the line holds a code
  bool seen_entry_ = false;        // some code came before
  std::uint64_t blank_lines_ = 0;  // lines without a code since the last code
};
