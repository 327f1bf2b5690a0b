#include "text/gbk_literal.h"

#include <string>

#include "text/code_page_text.h"

Text gbk(std::string_view utf8_literal) {
  return utf8_to_ansi(Utf8Text(std::string(utf8_literal)));
}
