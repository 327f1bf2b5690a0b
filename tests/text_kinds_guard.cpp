// A reply's UTF-8 text and the program's GBK text are different types, so a
// call that hands one where the other is expected does not compile. Built
// three ways (tests/CMakeLists.txt): as it stands, with the suite, so the
// file itself stays sound; and with GIVE_GBK_FOR_UTF8 or GIVE_UTF8_FOR_GBK,
// each of which swaps in one such call and must be refused.
#include <string>

#include "funddata/holdings_service.h"
#include "funddata/valuation_service.h"
#include "text/gbk_literal.h"

void reads_each_text_as_its_own_kind() {
  Text gbk_text = gbk("基金");
  Utf8Text reply(std::string("{\"success\":true}"));
#if defined(GIVE_GBK_FOR_UTF8)
  read_valuation_reply(gbk_text);
  parse_holdings_page(gbk_text);
#elif defined(GIVE_UTF8_FOR_GBK)
  read_valuation_reply(reply);
  parse_holdings_page(reply);
#else
  read_valuation_reply(reply);
  parse_holdings_page(gbk_text);
#endif
}
