#include "http/request_call.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "http/cookies.h"
#include "http/gbk_utf16.h"
#include "http/header_block.h"
#include "http/meta_charset.h"
#include "platform/component_library.h"
#include "platform/events.h"
#include "text/gbk_literal.h"
#include "text/text_search.h"

namespace {

constexpr const char* kVerbs[] = {"GET",     "POST",   "HEAD",  "PUT",
                                  "OPTIONS", "DELETE", "TRACE", "CONNECT"};
constexpr int kDefaultTimeoutMs = 30000;
constexpr std::uint32_t kIgnoredCertificateErrors =
    platform::kSecurityIgnoreUnknownCa | platform::kSecurityIgnoreWrongUsage |
    platform::kSecurityIgnoreCertName | platform::kSecurityIgnoreCertDate;

// Texts go to the transport as the units of gbk_to_utf16 and come back
// through utf16_to_gbk, without the detour through byte arrays.
std::u16string wide(const Text& text) { return gbk_to_utf16_units(text); }

Text gbk_of(std::u16string_view units) { return utf16_units_to_gbk(units); }

// Initialises the component library and releases it again, also when the
// charset step throws.
struct ComponentLibraryScope {
  ComponentLibraryScope() { platform::initialise_component_library(); }
  ~ComponentLibraryScope() { platform::release_component_library(); }
  ComponentLibraryScope(const ComponentLibraryScope&) = delete;
  ComponentLibraryScope& operator=(const ComponentLibraryScope&) = delete;
};

}  // namespace

void RequestCall::close_handles() {
  t_.close(request_);
  t_.close(connection_);
  t_.close(session_);
  request_ = connection_ = session_ = 0;
  closed_ = true;
}

bool RequestCall::fail(const char* message, Exit exit) {
  status_text_ = gbk(message);
  if (exit == Exit::kCommon) events_();
  close_handles();
  return false;
}

bool RequestCall::prepare() {
  const WebRequestOptions& o = o_;
  if (!t_.check_platform()) {
    return fail("700 当前系统不支持WinHttp服务!", Exit::kCommonWithoutEvents);
  }

  platform::CrackedUrl parts;
  if (!t_.crack_url(wide(url_), &parts)) return fail("701 解析URL地址失败!", Exit::kCommon);
  Text host = gbk_of(parts.host);
  bool secure = parts.scheme == platform::kSchemeHttps;
  // A URL without a path asks for "/"; its query, if any, still goes along.
  std::u16string object_path = (parts.path.empty() ? u"/" : parts.path) + parts.extra;

  if (o.proxy.empty()) {
    session_ = t_.open_session(platform::kAccessNoProxy, u"");
  } else {
    session_ =
        t_.open_session(platform::kAccessNamedProxy, wide(secure ? o.proxy : "http=" + o.proxy));
  }
  if (session_ == 0) return fail("702 创建WinHttp会话失败!", Exit::kCommon);

  // Clamped so a huge limit cannot overflow.
  int limit_ms =
      o.timeout_seconds > 0
          ? (o.timeout_seconds > INT_MAX / 1000 ? INT_MAX / 1000 * 1000 : o.timeout_seconds * 1000)
          : kDefaultTimeoutMs;
  if (!t_.set_timeouts(session_, limit_ms, limit_ms, limit_ms, limit_ms)) {
    return fail("705 设置超时时间失败!", Exit::kCommon);
  }

  connection_ = t_.connect(session_, wide(host), parts.port);
  if (connection_ == 0) return fail("703 创建WinHttp连接失败!", Exit::kCommon);

  const char* verb = o.method >= 0 && o.method < 8 ? kVerbs[o.method] : kVerbs[0];
  request_ =
      t_.open_request(connection_, wide(verb), object_path, secure ? platform::kRequestSecure : 0);
  if (request_ == 0) return fail("704 创建WinHttp请求失败!", Exit::kCommon);

  if (!o.auth_user.empty() && !o.auth_password.empty() &&
      !t_.set_credentials(request_, platform::kCredentialsServer, wide(o.auth_user),
                          wide(o.auth_password))) {
    return fail("707 设置代理凭证失败!", Exit::kEarly);
  }
  if (!o.proxy_user.empty() && !o.proxy_password.empty() &&
      !t_.set_credentials(request_, platform::kCredentialsProxy, wide(o.proxy_user),
                          wide(o.proxy_password))) {
    return fail("707 设置代理凭证失败!", Exit::kEarly);
  }
  if (!t_.set_option(request_, platform::kOptionSecurityFlags, kIgnoredCertificateErrors)) {
    return fail("忽略错误/证书错误  失败！", Exit::kEarly);
  }

  send_cookies_ = o.send_cookies ? *o.send_cookies : Text();
  bool cookie_option_set =
      send_cookies_.empty()
          ? t_.set_option(request_, platform::kOptionDisableFeature, platform::kFeatureCookies)
          : t_.set_option(request_, platform::kOptionEnableFeature, platform::kFeatureCookies);
  if (!cookie_option_set) return fail("708 禁止自动设置Cookies失败!", Exit::kEarly);
  if (o.no_redirect &&
      !t_.set_option(request_, platform::kOptionDisableFeature, platform::kFeatureRedirects)) {
    return fail("709 重定向设置失败!", Exit::kEarly);
  }

  Text block = build_header_block({.extra_headers = o.extra_headers,
                                   .method = o.method,
                                   .send_cookies = send_cookies_,
                                   .add_default_headers = o.add_default_headers,
                                   .normalise_headers = o.normalise_headers});
  if (!t_.add_headers(request_, wide(block))) return fail("710 设置协议头失败!", Exit::kCommon);

  return true;
}

std::string_view RequestCall::body() const {
  if (!o_.post_bytes.empty()) return o_.post_bytes;
  std::string_view text = o_.post_text;
  return text.substr(0, text.find('\0'));
}

Text RequestCall::finish(bool sent) {
  const WebRequestOptions& o = o_;
  platform::Transport& t = t_;
  if (!sent) {
    fail("711 发送请求失败!", Exit::kCommon);
    return {};
  }
  if (!t.receive(request_)) {
    fail("712 服务器未响应!", Exit::kCommon);
    return {};
  }

  // Read what is ready until nothing is, straight into the body.
  // A read that fails keeps the bytes so far; one that brings nothing ends
  // the loop too.
  Bytes body;
  bool read_failed = false;
  while (true) {
    std::size_t ready = 0;
    if (!t.query_data_available(request_, &ready) || ready < 1) break;
    std::size_t before = body.size();
    body.resize(before + ready);
    std::size_t got = 0;
    bool read = t.read_data(request_, body.data() + before, ready, &got);
    body.resize(before + (read ? std::min(got, ready) : 0));
    if (!read) {
      status_text_ = gbk("713 读取数据失败!");
      read_failed = true;
      break;
    }
    if (got == 0) break;
  }

  Text result;
  std::size_t needed = 0;
  t.query_raw_headers(request_, nullptr, &needed);
  std::u16string raw((needed + 1) / 2, u'\0');
  std::size_t length = needed;
  if (t.query_raw_headers(request_, raw.data(), &length)) {
    raw.resize(std::min(raw.size(), length / 2));
    Text headers = gbk_of(raw);
    if (o.reply_headers) *o.reply_headers = headers;
    if (headers.size() > 9) {
      std::size_t end = find_text(headers, "\r\n", 9);
      status_text_ = headers.substr(9, end == kNotFound ? Text::npos : end - 9);
    } else {
      status_text_.clear();
    }
    // A body that broke off before its announced end (or before the last
    // chunk) is a failed exchange whatever status its headers gave: the
    // caller must not take the part for the whole.
    if (read_failed) status_text_ = gbk("713 读取数据失败!");

    Text reply_cookies = o.reply_cookies ? *o.reply_cookies : Text();
    for (const Text& line : split_text(headers, "\r\n")) {
      collect_set_cookie(line, reply_cookies);
      if (line.size() >= 10 &&
          find_text(line.substr(0, 10), "Location: ", 0, {.ignore_case = true}) == 0) {
        if (o.redirect_location) *o.redirect_location = line.substr(10);
      }
      events_();
    }

    if (reply_cookies.size() >= 2 &&
        reply_cookies.compare(reply_cookies.size() - 2, 2, "; ") == 0) {
      reply_cookies.resize(reply_cookies.size() - 2);
    }
    if (o.auto_merge_cookies && !send_cookies_.empty()) {
      reply_cookies = merge_cookies(send_cookies_, reply_cookies);
      if (o.send_cookies) *o.send_cookies = send_cookies_;
    }
    if (o.reply_cookies) *o.reply_cookies = reply_cookies;

    result = body.substr(0, body.find('\0'));
    MetaCharsetOutcome outcome;
    {
      ComponentLibraryScope library;
      outcome = apply_meta_charset(regex_, body, result);
    }
    result = std::move(outcome.text);
    if (o.reply_bytes) *o.reply_bytes = std::move(body);
    if (outcome.searched) events_();
  }

  events_();
  close_handles();
  return result;
}

platform::Transport& transport_of(const WebRequestEnvironment& environment) {
  return environment.transport ? *environment.transport : platform::default_transport();
}

std::function<void()> events_of(const WebRequestEnvironment& environment) {
  return environment.process_pending_events
             ? environment.process_pending_events
             : std::function<void()>(platform::process_pending_events);
}
