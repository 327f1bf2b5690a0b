#include "http/meta_charset.h"

#include "platform/charset_decoder.h"
#include "platform/code_page.h"
#include "text/text_search.h"

namespace {

constexpr std::size_t kHeadLength = 1024;
constexpr const char* kCharsetPattern = "<meta.+?charset=[^\\w]?([-\\w]+)";

}  // namespace

MetaCharsetOutcome apply_meta_charset(RegexObject& regex, const Bytes& body, const Text& text) {
  MetaCharsetOutcome outcome{.text = text};
  Text head = text.substr(0, kHeadLength);
  // Every match begins with "<meta", in any letter case; a head without
  // one (a JSON or script reply) would be searched for nothing.
  if (!contains_text(head, "<meta", {.ignore_case = true})) {
    outcome.searched = true;
    return outcome;
  }
  if (!regex.search(kCharsetPattern, head)) return outcome;
  outcome.searched = true;
  Text charset = regex.submatch_text(1, 1);
  if (charset.empty() || charset == "gbk" || charset == "gb2312") return outcome;
  std::optional<std::u16string> decoded = platform::decode_charset(body, charset);
  if (!decoded) return outcome;
  Text converted = platform::wide_to_multibyte(*decoded, platform::kCodePageGbk);
  outcome.text = converted.substr(0, converted.find('\0'));
  outcome.decoded = true;
  return outcome;
}
