#include "funddata/fetch.h"

#include "http/meta_charset.h"
#include "http/regex_object.h"
#include "http/web_requests.h"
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

Fetched<ReplyBody> fetch(const FetchRequest& request) { return fetch_all({request}).front(); }

std::vector<Fetched<ReplyBody>> fetch_all(const std::vector<FetchRequest>& requests) {
  std::vector<Text> statuses(requests.size());
  std::vector<Bytes> bodies(requests.size());
  std::vector<WebRequestItem> items;
  items.reserve(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    items.push_back({.url = requests[i].url,
                     .options = {.extra_headers = requests[i].extra_headers,
                                 .status_text = &statuses[i],
                                 .reply_bytes = &bodies[i]}});
  }
  if (!items.empty()) web_requests(items);
  std::vector<Fetched<ReplyBody>> replies;
  replies.reserve(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    ReplyBody reply(std::move(bodies[i]));
    replies.push_back(is_success_status(statuses[i])
                          ? Fetched<ReplyBody>(std::move(reply))
                          : Fetched<ReplyBody>::failure(std::move(reply)));
  }
  return replies;
}

void FetchBatch::add(FetchRequest request, Take take) {
  requests_.push_back(std::move(request));
  takes_.push_back(std::move(take));
}

void FetchBatch::run() {
  std::vector<FetchRequest> requests = std::move(requests_);
  std::vector<Take> takes = std::move(takes_);
  requests_.clear();
  takes_.clear();
  std::vector<Fetched<ReplyBody>> replies = fetch_all(requests);
  for (std::size_t i = 0; i < replies.size(); ++i) takes[i](replies[i]);
}
