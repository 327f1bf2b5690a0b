// The one way fund data is asked for: a GET with a service's header lines,
// its reply told answered (2xx, whole) or failed, and its body kept as the
// bytes that came, to be read as UTF-8 (what the JSON services send) or
// decoded once into GBK page text. Requests that no caller orders among
// themselves go out together in one wait (fetch_all, or a FetchBatch of
// several services' requests); a service with a second host asks it for
// what the first failed (fetch_json_from_hosts, and fetch_keyed_from_hosts
// for many keys at once). Synchronous on the user-interface thread; each
// wait lets pending window events run, so other handlers may run meanwhile.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

#include "funddata/fetched.h"
#include "funddata/query_text.h"
#include "http/bytes.h"
#include "text/text.h"
#include "text/utf8_text.h"

struct FetchRequest {
  Text url;
  Text extra_headers = {};  // header lines, CR LF separated
};

// A reply's body as it arrived: bytes in whatever encoding the service
// sent, zero bytes included. Its reader says which it expects by what it
// calls.
class ReplyBody {
 public:
  ReplyBody() = default;
  explicit ReplyBody(Bytes bytes) : bytes_(std::move(bytes)) {}

  // The bytes as UTF-8, as the JSON services send them.
  Utf8Text utf8() const { return Utf8Text(bytes_); }

  // The body up to its first zero byte as GBK text: decoded from the charset
  // its HTML head declares, the way web_request decodes such a page, else
  // read as UTF-8 (characters without a GBK form, and bytes that are not
  // UTF-8, become "?").
  Text page_text() const;

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// GETs `request`. Answered when a reply with a 2xx status arrived whole;
// a failure carries the body that arrived (an error page), or none.
Fetched<ReplyBody> fetch(const FetchRequest& request);

// The outcome of each of `requests`, in their order. The requests do not
// depend on each other: they go out together in one wait (at most six at a
// time to one host), each with its own outcome, exactly as if made alone.
std::vector<Fetched<ReplyBody>> fetch_all(const std::vector<FetchRequest>& requests);

// Requests of one step, of one service or several, that go out together:
// each is added with what takes its reply, and run() makes them all in one
// wait, then hands each reply to its taker in the order they were added.
// A taker may add to another batch, never to this one while it runs.
class FetchBatch {
 public:
  using Take = std::function<void(const Fetched<ReplyBody>& reply)>;

  void add(FetchRequest request, Take take);
  bool empty() const { return requests_.empty(); }
  // Makes the requests added so far and empties the batch.
  void run();

 private:
  std::vector<FetchRequest> requests_;
  std::vector<Take> takes_;
};

// What a reader of UTF-8 replies gives: a Fetched of what it reads.
template <typename Read>
using ReadOutcome = std::invoke_result_t<Read&, const Utf8Text&>;

// `read` (a reader of UTF-8 replies) applied to an answered reply's body; a
// failed reply stays failed.
template <typename Read>
ReadOutcome<Read> read_json_reply(const Fetched<ReplyBody>& reply, Read&& read) {
  if (reply.failed()) return ReadOutcome<Read>::failure();
  return read(reply->utf8());
}

// `count` requests of a service with more than one host: request i is
// `request_on(host, i)`, and its reply is read by `read` (a reader of UTF-8
// replies). Every request goes to the first non-empty one of `hosts`; each
// that failed there (no reply, another status, a reply `read` refuses) goes
// once more to the next, and so on. The outcome of each request, in order.
template <typename RequestOn, typename Read>
std::vector<ReadOutcome<Read>> fetch_json_from_hosts(const std::vector<Text>& hosts,
                                                     std::size_t count, RequestOn&& request_on,
                                                     Read&& read) {
  std::vector<ReadOutcome<Read>> outcomes(count, ReadOutcome<Read>::failure());
  std::vector<std::size_t> open(count);
  std::iota(open.begin(), open.end(), std::size_t{0});
  for (const Text& host : hosts) {
    if (host.empty() || open.empty()) continue;
    std::vector<FetchRequest> requests;
    for (std::size_t i : open) requests.push_back(request_on(host, i));
    std::vector<Fetched<ReplyBody>> replies = fetch_all(requests);
    std::vector<std::size_t> still_open;
    for (std::size_t k = 0; k < open.size(); ++k) {
      outcomes[open[k]] = read_json_reply(replies[k], read);
      if (outcomes[open[k]].failed()) still_open.push_back(open[k]);
    }
    open = std::move(still_open);
  }
  return outcomes;
}

// The answers about `keys` of a service that takes up to `per_request` keys
// in one request and answers with values by key: the distinct non-empty
// keys in pieces, each piece asked by `request_on(host, piece)` and read by
// `read` (a reader of UTF-8 replies giving a Fetched map by key), on `hosts`
// as fetch_json_from_hosts asks them. The keys of a piece that failed on
// every host are failures; keys its answer lacks are absent, as are keys of
// its answer that were not asked.
template <typename RequestOn, typename Read>
std::map<Text, Fetched<typename ReadOutcome<Read>::Value::mapped_type>> fetch_keyed_from_hosts(
    const std::vector<Text>& hosts, const std::vector<Text>& keys, std::size_t per_request,
    RequestOn&& request_on, Read&& read) {
  using Value = typename ReadOutcome<Read>::Value::mapped_type;
  std::vector<std::vector<Text>> pieces = distinct_chunks(keys, per_request);
  auto replies = fetch_json_from_hosts(
      hosts, pieces.size(),
      [&](const Text& host, std::size_t i) { return request_on(host, pieces[i]); }, read);
  std::map<Text, Fetched<Value>> answers;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (const Text& key : pieces[i]) {
      if (replies[i].failed()) {
        answers.emplace(key, Fetched<Value>::failure());
        continue;
      }
      auto found = replies[i]->find(key);
      if (found != replies[i]->end()) answers.emplace(key, found->second);
    }
  }
  return answers;
}
