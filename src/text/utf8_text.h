// UTF-8 text as a type of its own: a reply the services send as UTF-8 (their
// JSON), kept apart from the program's GBK Text from the transfer on. It is
// made only by naming it, never converts to or from Text by itself, and
// becomes GBK through utf8_to_ansi (text/code_page_text.h) alone. Plain
// value, copy freely.
#pragma once

#include <string>
#include <string_view>
#include <utility>

class Utf8Text {
 public:
  Utf8Text() = default;
  explicit Utf8Text(std::string bytes) : bytes_(std::move(bytes)) {}

  // Every byte, zero bytes included.
  std::string_view bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

  bool operator==(const Utf8Text&) const = default;

 private:
  std::string bytes_;
};
