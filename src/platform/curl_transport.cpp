#include "platform/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/code_page.h"
#include "platform/curl_exchange.h"

namespace platform {
namespace {

std::string to_utf8(std::u16string_view units) { return wide_to_multibyte(units, kCodePageUtf8); }

using internal::TransferStep;

// A URL may not carry a control character or a space; none of them may
// reach the wire.
bool has_unsafe_characters(std::u16string_view url) {
  return std::any_of(url.begin(), url.end(), [](char16_t c) { return c <= 0x20 || c == 0x7F; });
}

// Characters beyond ASCII travel percent-encoded as UTF-8, the way the
// system HTTP service escapes an object path; ASCII is left exactly as it
// is, so a URL the caller escaped (or did not) keeps its form.
std::string percent_encode_non_ascii(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : to_utf8(text)) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out += {'%', kHex[c >> 4], kHex[c & 0xF]};
    }
  }
  return out;
}

struct Object {
  virtual ~Object() = default;
};

// A session and a connection hold what their steps gathered for the
// requests opened under them: each copies it on, so closing the session
// first leaves no dangling link.
struct Session : Object {
  internal::ExchangeSetup setup;  // the proxy and the time limits
};

struct Connection : Object {
  internal::ExchangeSetup setup;  // the session's, with the host and port
};

struct Request : Object {
  internal::ExchangeSetup setup;
  bool performed = false;
  internal::ExchangeReply reply;  // filled by the exchange
  std::u16string header_units;    // reply.header_block as UTF-16, made at the first query
  bool header_units_made = false;
  std::size_t read_position = 0;
  bool read_failure_reported = false;
};

bool is_token_char(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '@':
    case ',':
    case ';':
    case ':':
    case '\\':
    case '"':
    case '/':
    case '[':
    case ']':
    case '?':
    case '=':
    case '{':
    case '}':
      return false;
  }
  return true;
}

// Turns one caller header line into the form curl sends as given. Returns
// false for a line that is no header (no name, a bare CR or LF, a control
// character), which must not reach the wire.
bool curl_header_line(std::string_view line, std::string* out) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!is_token_char(static_cast<unsigned char>(line[i]))) return false;
  }
  for (unsigned char c : line) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  std::string_view value = line.substr(colon + 1);
  bool blank = value.find_first_not_of(" \t") == std::string_view::npos;
  // curl reads "Name:" as "remove Name"; "Name;" sends it with an empty value.
  *out = blank ? std::string(line.substr(0, colon)) + ";" : std::string(line);
  return true;
}

class CurlTransport : public Transport {
 public:
  CurlTransport() : global_ok_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
  ~CurlTransport() override {
    objects_.clear();
    if (global_ok_) curl_global_cleanup();
  }

  bool check_platform() override { return global_ok_; }

  bool crack_url(std::u16string_view url, CrackedUrl* parts) override {
    if (url.empty() || has_unsafe_characters(url)) return false;
    CURLU* handle = curl_url();
    if (handle == nullptr) return false;
    bool ok = curl_url_set(handle, CURLUPART_URL, percent_encode_non_ascii(url).c_str(),
                           CURLU_PATH_AS_IS) == CURLUE_OK;
    std::string scheme, host, port, path, query;
    bool has_query = false;
    auto get = [&](CURLUPart part, std::string* out, unsigned flags) {
      char* value = nullptr;
      CURLUcode code = curl_url_get(handle, part, &value, flags);
      if (code == CURLUE_OK) *out = value;
      curl_free(value);
      return code;
    };
    ok = ok && get(CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    ok = ok && (scheme == "http" || scheme == "https");
    // A host beyond ASCII (percent-encoded above) is not looked up.
    ok = ok && get(CURLUPART_HOST, &host, 0) == CURLUE_OK && !host.empty() &&
         std::none_of(host.begin(), host.end(),
                      [](char c) { return c == '%' || static_cast<unsigned char>(c) >= 0x80; });
    ok = ok && get(CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK;
    ok = ok && get(CURLUPART_PATH, &path, 0) == CURLUE_OK;
    if (ok) {
      CURLUcode code = get(CURLUPART_QUERY, &query, 0);
      has_query = code == CURLUE_OK;
      ok = has_query || code == CURLUE_NO_QUERY;
    }
    curl_url_cleanup(handle);
    if (!ok) return false;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);
    }
    parts->scheme = scheme == "https" ? kSchemeHttps : kSchemeHttp;
    parts->host = multibyte_to_wide(host, kCodePageUtf8);
    parts->port = std::stoi(port);
    parts->path = multibyte_to_wide(path, kCodePageUtf8);
    parts->extra = has_query ? u"?" + multibyte_to_wide(query, kCodePageUtf8) : std::u16string();
    return true;
  }

  TransportHandle open_session(int access_type, std::u16string_view proxy) override {
    if (!global_ok_) return 0;
    if (access_type != kAccessNoProxy && access_type != kAccessNamedProxy) return 0;
    auto session = std::make_unique<Session>();
    session->setup.named_proxy = access_type == kAccessNamedProxy;
    session->setup.proxy_list = session->setup.named_proxy ? to_utf8(proxy) : std::string();
    return add(std::move(session));
  }

  bool set_timeouts(TransportHandle handle, int resolve_ms, int connect_ms, int send_ms,
                    int receive_ms) override {
    auto* session = find<Session>(handle);
    if (session == nullptr) return false;
    session->setup.resolve_ms = resolve_ms;
    session->setup.connect_ms = connect_ms;
    session->setup.send_ms = send_ms;
    session->setup.receive_ms = receive_ms;
    return true;
  }

  TransportHandle connect(TransportHandle handle, std::u16string_view host, int port) override {
    auto* session = find<Session>(handle);
    if (session == nullptr || host.empty() || port < 1 || port > 65535) return 0;
    auto connection = std::make_unique<Connection>();
    connection->setup = session->setup;
    connection->setup.host = to_utf8(host);
    connection->setup.port = port;
    return add(std::move(connection));
  }

  TransportHandle open_request(TransportHandle handle, std::u16string_view verb,
                               std::u16string_view object_path, std::uint32_t flags) override {
    auto* connection = find<Connection>(handle);
    if (connection == nullptr || verb.empty() || has_unsafe_characters(verb) ||
        has_unsafe_characters(object_path)) {
      return 0;
    }
    auto request = std::make_unique<Request>();
    internal::ExchangeSetup& setup = request->setup;
    setup = connection->setup;
    setup.verb = to_utf8(verb);
    setup.object_path = object_path.empty() ? "/" : to_utf8(object_path);
    setup.secure = (flags & kRequestSecure) != 0;
    return add(std::move(request));
  }

  bool set_credentials(TransportHandle handle, int target, std::u16string_view user,
                       std::u16string_view password) override {
    auto* request = find<Request>(handle);
    if (request == nullptr || request->performed) return false;
    if (target == kCredentialsServer) {
      request->setup.user = to_utf8(user);
      request->setup.password = to_utf8(password);
    } else if (target == kCredentialsProxy) {
      request->setup.proxy_user = to_utf8(user);
      request->setup.proxy_password = to_utf8(password);
    } else {
      return false;
    }
    return true;
  }

  bool set_option(TransportHandle handle, int option, std::uint32_t value) override {
    auto* request = find<Request>(handle);
    if (request == nullptr || request->performed) return false;
    switch (option) {
      case kOptionSecurityFlags:
        request->setup.security_flags = value;
        return true;
      case kOptionDisableFeature:
        // This transport has no cookie store, so switching it off is a no-op.
        if (value & kFeatureRedirects) request->setup.follow_redirects = false;
        return (value & ~(kFeatureCookies | kFeatureRedirects)) == 0;
      case kOptionEnableFeature:
        // Cookies are the only feature; with no store there is nothing to turn on.
        return value == kFeatureCookies;
    }
    return false;
  }

  bool add_headers(TransportHandle handle, std::u16string_view block) override {
    auto* request = find<Request>(handle);
    if (request == nullptr || request->performed) return false;
    // Most requests add the same block: it is read once.
    if (block != last_block_.text) last_block_ = {std::u16string(block), header_lines(block)};
    if (!last_block_.lines) return false;
    std::vector<std::string>& lines = request->setup.header_lines;
    lines.insert(lines.end(), last_block_.lines->begin(), last_block_.lines->end());
    return true;
  }

  bool send(TransportHandle handle, std::string_view body) override {
    Sending sending{.request = handle, .body = body};
    send_together({&sending, 1});
    return sending.sent;
  }

  void send_together(std::span<Sending> sendings) override {
    std::vector<internal::Exchange> exchanges;
    std::vector<Sending*> sent;
    for (Sending& sending : sendings) {
      sending.sent = false;
      auto* request = find<Request>(sending.request);
      if (request == nullptr || request->performed) continue;
      request->performed = true;
      exchanges.push_back(
          {.setup = &request->setup, .body = sending.body, .reply = &request->reply});
      sent.push_back(&sending);
    }
    internal::run_exchanges(exchanges);
    for (std::size_t i = 0; i < sent.size(); ++i) {
      sent[i]->sent = exchanges[i].reply->failed != TransferStep::kSend;
    }
  }

  bool receive(TransportHandle handle) override {
    auto* request = find<Request>(handle);
    if (request == nullptr || !request->performed) return false;
    const internal::ExchangeReply& reply = request->reply;
    if (reply.failed == TransferStep::kAbandoned) return true;  // the read step fails
    return reply.failed != TransferStep::kSend && reply.failed != TransferStep::kReceive &&
           reply.reply_headers;
  }

  // The whole rest of the body is ready at once: the reader copies it in one
  // piece, and this transport lets its own copy go once it is read.
  bool query_data_available(TransportHandle handle, std::size_t* count) override {
    auto* request = find<Request>(handle);
    if (request == nullptr || !receive(handle)) return false;
    std::string& body = request->reply.body;
    std::size_t left = body.size() - request->read_position;
    TransferStep failed = request->reply.failed;
    bool broken = failed == TransferStep::kRead || failed == TransferStep::kAbandoned;
    if (left == 0 && broken && !request->read_failure_reported) {
      // The body broke off here: the next read is the one that fails.
      *count = 1;
      return true;
    }
    *count = left;
    return true;
  }

  bool read_data(TransportHandle handle, char* buffer, std::size_t count,
                 std::size_t* read) override {
    auto* request = find<Request>(handle);
    *read = 0;
    if (request == nullptr || !receive(handle)) return false;
    std::string& body = request->reply.body;
    std::size_t left = body.size() - request->read_position;
    TransferStep failed = request->reply.failed;
    bool broken = failed == TransferStep::kRead || failed == TransferStep::kAbandoned;
    if (left == 0 && count > 0 && broken) {
      request->read_failure_reported = true;
      return false;
    }
    std::size_t n = std::min(left, count);
    std::memcpy(buffer, body.data() + request->read_position, n);
    request->read_position += n;
    *read = n;
    if (request->read_position == body.size() && !broken) {
      std::string().swap(body);
      request->read_position = 0;
    }
    return true;
  }

  bool query_raw_headers(TransportHandle handle, char16_t* buffer,
                         std::size_t* length_bytes) override {
    auto* request = find<Request>(handle);
    if (request == nullptr || !receive(handle) ||
        request->reply.failed == TransferStep::kAbandoned) {
      *length_bytes = 0;
      return false;
    }
    // Header bytes are read in the system code page, so GBK bytes a server
    // sends come back unchanged when the block is converted back.
    if (!request->header_units_made) {
      request->header_units = multibyte_to_wide(request->reply.header_block, kCodePageGbk);
      request->header_units_made = true;
    }
    const std::u16string& units = request->header_units;
    std::size_t needed = (units.size() + 1) * 2;
    if (buffer == nullptr || *length_bytes < needed) {
      *length_bytes = needed;
      return false;
    }
    std::copy(units.begin(), units.end(), buffer);
    buffer[units.size()] = u'\0';
    *length_bytes = needed - 2;
    return true;
  }

  void close(TransportHandle handle) override { objects_.erase(handle); }

 private:
  TransportHandle add(std::unique_ptr<Object> object) {
    TransportHandle handle = ++last_handle_;
    objects_[handle] = std::move(object);
    return handle;
  }

  template <typename T>
  T* find(TransportHandle handle) {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }

  // The lines of `block` as curl sends them; nothing when one of them is no
  // header line.
  static std::optional<std::vector<std::string>> header_lines(std::u16string_view block) {
    std::string bytes = wide_to_multibyte(block, kCodePageGbk);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= bytes.size()) {
      std::size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) end = bytes.size();
      std::string_view line(bytes.data() + start, end - start);
      start = end + 2;
      if (line.empty()) continue;
      std::string converted;
      if (!curl_header_line(line, &converted)) return std::nullopt;
      lines.push_back(std::move(converted));
    }
    return lines;
  }

  bool global_ok_;
  TransportHandle last_handle_ = 0;
  struct ReadBlock {
    std::u16string text;
    std::optional<std::vector<std::string>> lines;
  } last_block_ = {u"", std::vector<std::string>()};
  std::unordered_map<TransportHandle, std::unique_ptr<Object>> objects_;
};

}  // namespace

std::unique_ptr<Transport> make_curl_transport() { return std::make_unique<CurlTransport>(); }

Transport& default_transport() {
  static std::unique_ptr<Transport> transport = make_curl_transport();
  return *transport;
}

}  // namespace platform
