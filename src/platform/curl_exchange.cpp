#include "platform/curl_exchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <new>

#include "platform/ascii_case.h"
#include "platform/curl_transport.h"
#include "platform/curl_wait.h"

namespace platform::internal {
namespace {

using Clock = std::chrono::steady_clock;

// No endpoint sends more than a few hundred kilobytes; a reply beyond these
// limits ends the transfer instead of filling the memory.
constexpr std::size_t kMaxBodyBytes = kMaxReplyBodyBytes;
constexpr std::size_t kMaxHeaderBytes = 1024 * 1024;
constexpr int kMaxRedirects = 10;

// Picks the proxy for one scheme from a list like "http=a:1;https=b:2" or
// "a:1" (every scheme). Empty when no entry applies.
std::string proxy_for_scheme(std::string_view list, std::string_view scheme) {
  std::size_t i = 0;
  while (i < list.size()) {
    std::size_t end = list.find_first_of("; ", i);
    if (end == std::string_view::npos) end = list.size();
    std::string_view entry = list.substr(i, end - i);
    i = end + 1;
    if (entry.empty()) continue;
    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return std::string(entry);
    if (equals_ignoring_ascii_case(entry.substr(0, equals), scheme)) {
      return std::string(entry.substr(equals + 1));
    }
  }
  return {};
}

std::string_view header_name(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && line[end] != ':' && line[end] != ';') ++end;
  return line.substr(0, end);
}

void lower_in_place(std::string& text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The parts of one hop's URL that decide where it goes.
struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin&) const = default;
};

// Splits an absolute http or https URL; false for anything else.
bool origin_of(const std::string& url, Origin* origin) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(),
                              CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) != CURLUE_OK) {
    return false;
  }
  auto get = [&](CURLUPart part, std::string* out, unsigned flags) {
    char* value = nullptr;
    bool ok = curl_url_get(handle.get(), part, &value, flags) == CURLUE_OK;
    if (ok) *out = value;
    curl_free(value);
    return ok;
  };
  if (!get(CURLUPART_SCHEME, &origin->scheme, 0) || !get(CURLUPART_HOST, &origin->host, 0) ||
      !get(CURLUPART_PORT, &origin->port, CURLU_DEFAULT_PORT)) {
    return false;
  }
  lower_in_place(origin->scheme);
  lower_in_place(origin->host);
  return origin->scheme == "http" || origin->scheme == "https";
}

// The verb and body of one hop, as given: curl adds only Host and
// Content-Length. Options left by an earlier hop are reset first.
void set_verb(CURL* curl, const std::string& verb, std::string_view body) {
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
  bool head = verb == "HEAD";
  bool has_body = !body.empty() || verb == "POST" || verb == "PUT";
  if (head) {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (has_body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
  }
  if (!head && verb != "GET" && verb != "POST") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
  } else if (verb == "GET" && has_body) {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
  }
}

bool is_followed_redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;
// A list curl only reads, which hops running at once may share.
using SharedHeaderList = std::shared_ptr<const curl_slist>;

// The caller's lines, then removals of the lines curl would add itself.
// Lines that carry credentials stay with the first origin.
HeaderList make_curl_header_list(const std::vector<std::string>& lines, bool other_origin) {
  HeaderList list;
  auto append = [&](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) throw std::bad_alloc();
    (void)list.release();
    list.reset(grown);
  };
  auto given = [&](std::string_view name) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return equals_ignoring_ascii_case(header_name(line), name);
    });
  };
  for (const std::string& line : lines) {
    std::string_view name = header_name(line);
    if (other_origin && (equals_ignoring_ascii_case(name, "Authorization") ||
                         equals_ignoring_ascii_case(name, "Cookie"))) {
      continue;
    }
    append(line);
  }
  for (const char* name : {"Accept", "Expect", "Content-Type", "Proxy-Connection"}) {
    if (!given(name)) append(std::string(name) + ":");
  }
  return list;
}

// Most requests send the same lines: the list made last is used again.
SharedHeaderList curl_header_list(const std::vector<std::string>& lines, bool other_origin) {
  struct Made {
    std::vector<std::string> lines;
    bool other_origin;
    SharedHeaderList list;
  };
  thread_local Made last{{}, false, nullptr};
  if (!last.list || last.other_origin != other_origin || last.lines != lines) {
    last = {lines, other_origin, SharedHeaderList(make_curl_header_list(lines, other_origin))};
  }
  return last.list;
}

// Easy handles this thread's exchanges are done with, reset, for the next
// ones: making a handle costs about as much as a small transfer's own work.
// A reset handle keeps nothing of its last transfer but what no exchange
// uses (a cookie store, a cache of secure sessions: see begin()).
class IdleHandles {
 public:
  IdleHandles() { handles_.reserve(kKept); }
  ~IdleHandles() {
    for (CURL* handle : handles_) curl_easy_cleanup(handle);
  }
  IdleHandles(const IdleHandles&) = delete;
  IdleHandles& operator=(const IdleHandles&) = delete;

  CURL* take() {
    if (handles_.empty()) return curl_easy_init();
    CURL* handle = handles_.back();
    handles_.pop_back();
    return handle;
  }
  void give_back(CURL* handle) noexcept {
    if (handles_.size() == kKept) {
      curl_easy_cleanup(handle);
      return;
    }
    curl_easy_reset(handle);
    handles_.push_back(handle);  // within the reserved room: cannot throw
  }

 private:
  static constexpr std::size_t kKept = 16;
  std::vector<CURL*> handles_;
};

IdleHandles& idle_handles() {
  thread_local IdleHandles handles;
  return handles;
}

struct GiveBack {
  void operator()(CURL* handle) const { idle_handles().give_back(handle); }
};

// How far one hop got before it ended.
struct HopProgress {
  bool connected = false;      // the connection (and TLS) stood
  bool reply_headers = false;  // a reply's header block arrived whole
};

// One request's exchange, hop by hop, as a transfer of the wait. Its curl
// handle is its own; its setup, body and reply are borrowed.
class CurlExchange final : public WaitedTransfer {
 public:
  explicit CurlExchange(const Exchange& exchange)
      : reply(*exchange.reply), setup_(*exchange.setup), hop_body_(exchange.body) {}

  // Sets up the first hop; false (the exchange failed sending) when it cannot.
  bool begin() noexcept;
  // After the wait: drops what an abandoned exchange received.
  void finish() noexcept;

  CURL* easy() override { return handle_.get(); }
  std::string destination() const override {
    return proxy_.empty() ? origin_.host + ":" + origin_.port : proxy_;
  }
  bool hop_ended(CURLcode result) noexcept override;

  // Kept up to date by the callbacks below.
  ExchangeReply& reply;
  HopProgress hop_progress = {};
  int status = 0;
  bool abandoned = false;  // the body outgrew its limit, or a callback could not go on
  long idle_limit_ms = 0;  // 0: no limit
  Clock::time_point last_activity = {};
  curl_off_t uploaded = 0;

 private:
  void set_up_hop();
  TransferStep failure_step(CURLcode code) const;

  const ExchangeSetup& setup_;
  std::string_view hop_body_;
  std::unique_ptr<CURL, GiveBack> handle_;
  SharedHeaderList headers_;  // the running hop's; curl reads them until it ends
  std::string url_;
  Origin first_origin_, origin_;
  std::string verb_;
  std::string proxy_;  // the running hop's
  int hop_ = 0;
  bool limited_ = false;   // the whole exchange has a time limit
  long long left_ms_ = 0;  // of that limit, for the hops still to come
};

void note_activity(CurlExchange* exchange) { exchange->last_activity = Clock::now(); }

// The callbacks below run inside libcurl's C frames: none of them may let an
// exception out. One that cannot go on marks the exchange abandoned and
// stops the transfer.

size_t on_body(char* data, size_t size, size_t count, void* user) noexcept {
  auto* exchange = static_cast<CurlExchange*>(user);
  std::string& body = exchange->reply.body;
  std::size_t length = size * count;
  try {
    note_activity(exchange);
    if (length > kMaxBodyBytes - body.size()) {
      exchange->abandoned = true;
      return 0;
    }
    body.append(data, length);
    return length;
  } catch (...) {
    exchange->abandoned = true;
    return 0;
  }
}

// Keeps the header block of the final response only: collection restarts at
// each status line and interim 1xx responses are dropped. Every line is
// stored with a CR LF end.
size_t on_header(char* data, size_t size, size_t count, void* user) noexcept {
  auto* exchange = static_cast<CurlExchange*>(user);
  std::string& block = exchange->reply.header_block;
  std::size_t length = size * count;
  try {
    note_activity(exchange);
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
      block.clear();
      exchange->reply.body.clear();
      exchange->hop_progress.reply_headers = false;
      exchange->status = 0;
      std::size_t space = line.find(' ');
      if (space != std::string_view::npos) {
        int& status = exchange->status;
        for (std::size_t i = space + 1;
             i < line.size() && line[i] >= '0' && line[i] <= '9' && status < 1000; ++i) {
          status = status * 10 + (line[i] - '0');
        }
      }
    } else if (exchange->hop_progress.reply_headers) {
      return length;  // trailers after the body belong to no header block
    }
    if (block.size() + line.size() > kMaxHeaderBytes) {
      exchange->abandoned = true;
      return 0;
    }
    block.append(line);
    block.append("\r\n");
    if (line.empty()) {
      if (exchange->status >= 100 && exchange->status < 200) {
        block.clear();
      } else {
        exchange->hop_progress.reply_headers = true;
      }
    }
    return length;
  } catch (...) {
    exchange->abandoned = true;
    return 0;
  }
}

int on_connected(void* user, char*, char*, int, int) noexcept {
  auto* exchange = static_cast<CurlExchange*>(user);
  exchange->hop_progress.connected = true;
  note_activity(exchange);
  return CURL_PREREQFUNC_OK;
}

// The idle limit on sending and receiving: once connected, the transfer is
// stopped when no byte moved either way for longer than the limit. (curl's
// own low-speed check averages over several seconds, too coarse for it.)
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) noexcept {
  auto* exchange = static_cast<CurlExchange*>(user);
  if (uploaded != exchange->uploaded) {
    exchange->uploaded = uploaded;
    note_activity(exchange);
  }
  if (!exchange->hop_progress.connected || exchange->idle_limit_ms <= 0) return 0;
  auto idle = Clock::now() - exchange->last_activity;
  return idle > std::chrono::milliseconds(exchange->idle_limit_ms) ? 1 : 0;
}

bool CurlExchange::begin() noexcept {
  try {
    handle_.reset(idle_handles().take());
    if (!handle_) {
      reply.failed = TransferStep::kSend;
      return false;
    }
    CURL* curl = handle_.get();
    std::string host =
        setup_.host.find(':') != std::string::npos ? "[" + setup_.host + "]" : setup_.host;
    std::string path =
        setup_.object_path.front() == '/' ? setup_.object_path : "/" + setup_.object_path;
    std::string scheme = setup_.secure ? "https" : "http";
    std::string port = std::to_string(setup_.port);
    url_ = scheme + "://" + host + ":" + port + path;
    // The first hop's origin as origin_of would read it back (a URL curl
    // cannot read fails sending all the same, in the transfer).
    lower_in_place(host);
    first_origin_ = {.scheme = scheme, .host = host, .port = port};
    origin_ = first_origin_;
    verb_ = setup_.verb;

    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The object path goes out exactly as given, dot segments included.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // Redirects are followed here, hop by hop.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // A resolver that has not answered by its limit is left behind instead
    // of being waited for.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    // Every exchange makes its own secure session, as on a fresh handle.
    curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);

    // Resolving and connecting (TLS included) each end within their limit,
    // so together within the larger of the two. Sending and receiving are
    // bounded by an idle limit: the transfer stops once nothing moved for
    // that long. The whole exchange, redirects included, ends within the sum
    // of the four, counted while its hops run.
    auto positive = [](long ms) { return ms > 0 ? static_cast<long long>(ms) : 0LL; };
    long long connect_ms = std::max(positive(setup_.resolve_ms), positive(setup_.connect_ms));
    if (connect_ms > 0) {
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_ms));
    }
    left_ms_ = positive(setup_.resolve_ms) + positive(setup_.connect_ms) +
               positive(setup_.send_ms) + positive(setup_.receive_ms);
    limited_ = left_ms_ > 0;
    idle_limit_ms = std::max(setup_.send_ms, setup_.receive_ms);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);

    std::uint32_t flags = setup_.security_flags;
    std::uint32_t any_issuer =
        kSecurityIgnoreUnknownCa | kSecurityIgnoreWrongUsage | kSecurityIgnoreCertDate;
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, (flags & any_issuer) == any_issuer ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, (flags & kSecurityIgnoreCertName) ? 0L : 2L);

    if (!setup_.proxy_user.empty() || !setup_.proxy_password.empty()) {
      curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, setup_.proxy_user.c_str());
      curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, setup_.proxy_password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, on_connected);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, this);
    set_up_hop();
    return true;
  } catch (...) {
    // Out of memory while setting up: nothing was sent.
    reply.failed = TransferStep::kSend;
    reply.body.clear();
    return false;
  }
}

// The options of the hop to `url_` and its progress so far.
void CurlExchange::set_up_hop() {
  CURL* curl = handle_.get();
  // Credentials, and the caller's lines that carry them, go to the first
  // origin only, never to another host a redirect names.
  bool other_origin = !(origin_ == first_origin_);
  headers_ = curl_header_list(setup_.header_lines, other_origin);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, const_cast<curl_slist*>(headers_.get()));
  bool credentials = !other_origin && (!setup_.user.empty() || !setup_.password.empty());
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH,
                   static_cast<long>(credentials ? CURLAUTH_BASIC : CURLAUTH_NONE));
  curl_easy_setopt(curl, CURLOPT_USERNAME,
                   credentials ? setup_.user.c_str() : static_cast<const char*>(nullptr));
  curl_easy_setopt(curl, CURLOPT_PASSWORD,
                   credentials ? setup_.password.c_str() : static_cast<const char*>(nullptr));

  // No proxy from the environment: an empty proxy means a direct
  // connection. An entry for one scheme serves the hops of that scheme.
  proxy_ = setup_.named_proxy ? proxy_for_scheme(setup_.proxy_list, origin_.scheme) : std::string();
  if (!proxy_.empty() && proxy_.find("://") == std::string::npos) proxy_ = "http://" + proxy_;
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy_.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  set_verb(curl, verb_, hop_body_);
  if (limited_) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left_ms_));

  hop_progress = {};
  uploaded = 0;
  status = 0;
  reply.header_block.clear();
  reply.body.clear();
}

// Where the hop failed. A hop that got its reply headers failed reading: a
// body cut short keeps what came, a body stopped on purpose (too long, out
// of time) keeps nothing. Before that, the request failed sending until it
// was out whole, then receiving; a redirect whose next hop fails is a reply
// that never came.
TransferStep CurlExchange::failure_step(CURLcode code) const {
  // A declared length beyond the limit is refused as soon as it is read.
  if (abandoned || code == CURLE_FILESIZE_EXCEEDED) return TransferStep::kAbandoned;
  if (code == CURLE_OK) {
    return hop_progress.reply_headers ? TransferStep::kNone : TransferStep::kReceive;
  }
  if (hop_progress.reply_headers) {
    bool stopped = code == CURLE_OPERATION_TIMEDOUT || code == CURLE_OUT_OF_MEMORY;
    return stopped ? TransferStep::kAbandoned : TransferStep::kRead;
  }
  curl_off_t sent_bytes = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_SIZE_UPLOAD_T, &sent_bytes);
  bool sent = hop_progress.connected && sent_bytes >= static_cast<curl_off_t>(hop_body_.size());
  return sent || hop_ > 0 ? TransferStep::kReceive : TransferStep::kSend;
}

bool CurlExchange::hop_ended(CURLcode result) noexcept {
  try {
    CURL* curl = handle_.get();
    reply.failed = failure_step(result);
    reply.reply_headers = hop_progress.reply_headers;
    if (reply.failed != TransferStep::kNone) return false;
    if (!setup_.follow_redirects || !is_followed_redirect(status)) return false;
    char* location = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        location == nullptr) {
      return false;  // a redirect status without a target is the final reply
    }
    if (hop_ == kMaxRedirects || !origin_of(location, &origin_)) {
      reply.failed = TransferStep::kReceive;
      return false;
    }
    url_ = location;
    // A 303 asks for the new address with a GET; so does a 301 or 302 after
    // a POST, as browsers and the system HTTP service do. 307 and 308 repeat
    // the request as it was.
    if ((status == 303 && verb_ != "HEAD") ||
        ((status == 301 || status == 302) && verb_ == "POST")) {
      verb_ = "GET";
      hop_body_ = {};
    }
    ++hop_;
    if (limited_) {
      curl_off_t took_us = 0;
      curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &took_us);
      left_ms_ -= took_us / 1000;
      if (left_ms_ < 1) {
        reply.failed = TransferStep::kReceive;
        return false;
      }
    }
    set_up_hop();
    return true;
  } catch (...) {
    // Out of memory while setting up the next hop.
    reply.failed = TransferStep::kAbandoned;
    return false;
  }
}

void CurlExchange::finish() noexcept {
  if (reply.failed != TransferStep::kAbandoned) return;
  std::string().swap(reply.body);
  reply.header_block.clear();
}

}  // namespace

void run_exchanges(std::span<const Exchange> exchanges) {
  std::vector<std::unique_ptr<CurlExchange>> all;
  std::vector<WaitedTransfer*> begun;
  try {
    all.reserve(exchanges.size());
    begun.reserve(exchanges.size());
    for (const Exchange& exchange : exchanges) {
      all.push_back(std::make_unique<CurlExchange>(exchange));
      if (all.back()->begin()) begun.push_back(all.back().get());
    }
    perform_transfers(begun);
  } catch (...) {
    // Out of memory around the wait: no reply is kept.
    for (const Exchange& exchange : exchanges) {
      *exchange.reply = ExchangeReply{.failed = TransferStep::kAbandoned};
    }
    return;
  }
  for (const auto& exchange : all) exchange->finish();
}

}  // namespace platform::internal
