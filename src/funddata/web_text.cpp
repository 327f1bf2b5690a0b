#include "funddata/web_text.h"

#include "http/bytes.h"
#include "http/meta_charset.h"
#include "http/regex_object.h"
#include "http/web_request.h"
#include "text/code_page_text.h"

namespace {

// The body's text as GBK: decoded from the charset an HTML head declares,
// as web_request's charset step decodes it, else read as UTF-8.
Text page_text(const Bytes& body) {
  Text raw = body.substr(0, body.find('\0'));
  RegexObject regex;
  MetaCharsetOutcome declared = apply_meta_charset(regex, body, raw);
  if (declared.decoded) return declared.text;
  return utf8_to_ansi(Utf8Text(raw));
}

}  // namespace

bool is_success_status(const Text& status) {
  auto digit = [&](std::size_t i) { return status[i] >= '0' && status[i] <= '9'; };
  return status.size() >= 3 && status[0] == '2' && digit(1) && digit(2) &&
         (status.size() == 3 || status[3] == ' ');
}

FetchedText fetch_reply(const Text& url, const Text& extra_headers) {
  Bytes body;
  Text status;
  web_request(url, {.extra_headers = extra_headers, .status_text = &status, .reply_bytes = &body});
  return {.text = page_text(body), .ok = is_success_status(status)};
}

Text fetch_text(const Text& url, const Text& extra_headers) {
  return fetch_reply(url, extra_headers).text;
}
