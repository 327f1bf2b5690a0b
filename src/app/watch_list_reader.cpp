#include "app/watch_list_reader.h"

#include <algorithm>
#include <utility>

#include "text/text_search.h"

namespace {

// The blank lines at each end of a file that are dropped.
constexpr std::uint64_t kDroppedBlankLines = 3;

bool is_lead_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool is_trail_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Blank, tab, comma, and the GBK full-width space, comma and enumeration
// comma (　，、), which Chinese input methods put between codes.
bool is_separator(std::string_view character) {
  return character == " " || character == "\t" || character == "," || character == "\xA1\xA1" ||
         character == "\xA3\xAC" || character == "\xA1\xA2";
}

// The prefix in any case of its letters ("FundWatch:" too).
bool starts_with_prefix(const Text& entry) {
  return find_text(entry.substr(0, kSharedListPrefix.size()), Text(kSharedListPrefix), 0,
                   {.ignore_case = true}) == 0;
}

}  // namespace

WatchListReader::WatchListReader(Take take) : take_(std::move(take)) {}

bool WatchListReader::feed(std::string_view piece) {
  if (!stopped_) read_text(decoder_.decode(piece));
  return !stopped_;
}

void WatchListReader::finish() {
  if (stopped_) return;
  read_text(decoder_.finish());
  if (lead_byte_ >= 0) {
    const char lone = static_cast<char>(std::exchange(lead_byte_, -1));
    read_character(std::string_view(&lone, 1));
  }
  end_entry();
  if (line_started_ && !line_has_entry_) ++blank_lines_;
  // The blank lines at the end; in a file without a code, those at the
  // start are these too.
  hand_over_blank_lines(seen_entry_ ? kDroppedBlankLines : 2 * kDroppedBlankLines);
}

void WatchListReader::read_text(const Text& gbk) {
  for (std::size_t i = 0; i < gbk.size() && !stopped_; ++i) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (lead_byte_ >= 0) {
      const char lead = static_cast<char>(std::exchange(lead_byte_, -1));
      if (is_trail_byte(byte)) {
        const char pair[] = {lead, gbk[i]};
        read_character(std::string_view(pair, 2));
        continue;
      }
      read_character(std::string_view(&lead, 1));  // a stray lead byte stands alone
      if (stopped_) return;
    }
    if (is_lead_byte(byte)) {
      lead_byte_ = byte;
    } else {
      read_character(std::string_view(&gbk[i], 1));
    }
  }
}

void WatchListReader::read_character(std::string_view character) {
  const bool cr = character == "\r", lf = character == "\n";
  if (lf && std::exchange(after_cr_, false)) return;  // the LF of a CR LF
  after_cr_ = cr;
  if (cr || lf) {
    end_line();
    return;
  }
  line_started_ = true;
  if (is_separator(character)) {
    end_entry();
  } else if (!entry_full_) {
    entry_full_ = entry_.size() + character.size() > kLongestEntry;
    if (!entry_full_) entry_.append(character);
  }
}

void WatchListReader::end_entry() {
  entry_full_ = false;
  if (entry_.empty()) return;
  Text entry = std::exchange(entry_, {});
  // A shared list's prefix, on the first code of a line.
  if (!line_has_entry_ && starts_with_prefix(entry)) entry.erase(0, kSharedListPrefix.size());
  if (entry.empty()) return;
  line_has_entry_ = true;
  hand_over_blank_lines(seen_entry_ ? 0 : kDroppedBlankLines);
  seen_entry_ = true;
  hand_over(entry);
}

void WatchListReader::end_line() {
  end_entry();
  if (!line_has_entry_) ++blank_lines_;
  line_started_ = false;
  line_has_entry_ = false;
}

void WatchListReader::hand_over(const Text& entry) {
  if (!stopped_ && !take_(entry)) stopped_ = true;
}

void WatchListReader::hand_over_blank_lines(std::uint64_t dropped) {
  for (std::uint64_t i = dropped; i < blank_lines_ && !stopped_; ++i) hand_over(Text());
  blank_lines_ = 0;
}
