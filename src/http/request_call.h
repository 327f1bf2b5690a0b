// One request's steps, in the phases that web_requests runs apart for
// several requests: everything up to the request's header block, the send
// (the caller's), and the reply's steps. The call's handles are closed in
// reverse order on every exit, an exception's included. `events` stands for
// letting the window process its pending events. Internal to this folder;
// user-interface thread only.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "http/regex_object.h"
#include "http/web_request.h"
#include "platform/transport.h"

class RequestCall {
 public:
  RequestCall(platform::Transport& transport, const Text& url, const WebRequestOptions& options,
              std::function<void()> events)
      : t_(transport),
        url_(url),
        o_(options),
        events_(std::move(events)),
        status_text_(options.status_text ? *options.status_text : local_status_) {}
  ~RequestCall() {
    if (!closed_) close_handles();
  }
  RequestCall(const RequestCall&) = delete;
  RequestCall& operator=(const RequestCall&) = delete;

  // Everything up to the request's header block. False when the call ended
  // there: its status is written, its handles closed, its result is empty.
  bool prepare();
  // What goes out with the request.
  platform::TransportHandle request() const { return request_; }
  std::string_view body() const;
  // Given what the send returned: the reply's steps; returns the result.
  Text finish(bool sent);

 private:
  enum class Exit { kCommon, kCommonWithoutEvents, kEarly };
  bool fail(const char* message, Exit exit);
  void close_handles();

  // The regular-expression object lives for the whole call.
  RegexObject regex_;
  platform::Transport& t_;
  const Text& url_;
  const WebRequestOptions& o_;
  std::function<void()> events_;
  Text local_status_;
  Text& status_text_;
  Text send_cookies_;
  platform::TransportHandle session_ = 0, connection_ = 0, request_ = 0;
  bool closed_ = false;
};

// What an environment stands for when a part is left empty.
platform::Transport& transport_of(const WebRequestEnvironment& environment);
std::function<void()> events_of(const WebRequestEnvironment& environment);
