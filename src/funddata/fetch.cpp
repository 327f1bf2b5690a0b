#include "funddata/fetch.h"

#include "http/meta_charset.h"
#include "http/regex_object.h"
#include "http/web_request.h"
#include "text/characters.h"
#include "text/code_page_text.h"

namespace {

// True for a web_request status text of a 2xx reply ("200 OK"); false for
// other statuses and for its numbered failures.
bool is_success_status(const Text& status) {
  return status.size() >= 3 && status[0] == '2' && is_ascii_digit(status[1]) &&
         is_ascii_digit(status[2]) && (status.size() == 3 || status[3] == ' ');
}

}  // namespace

Text ReplyBody::page_text() const {
  Text text = bytes_.substr(0, bytes_.find('\0'));
  RegexObject regex;
  MetaCharsetOutcome declared = apply_meta_charset(regex, bytes_, text);
  if (declared.decoded) return declared.text;
  return utf8_to_ansi(Utf8Text(std::move(text)));
}

Fetched<ReplyBody> fetch(const FetchRequest& request) {
  Bytes body;
  Text status;
  web_request(
      request.url,
      {.extra_headers = request.extra_headers, .status_text = &status, .reply_bytes = &body});
  ReplyBody reply(std::move(body));
  if (!is_success_status(status)) return Fetched<ReplyBody>::failure(std::move(reply));
  return reply;
}

std::vector<Fetched<ReplyBody>> fetch_all(const std::vector<FetchRequest>& requests) {
  std::vector<Fetched<ReplyBody>> replies;
  replies.reserve(requests.size());
  for (const FetchRequest& request : requests) replies.push_back(fetch(request));
  return replies;
}
