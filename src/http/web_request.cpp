#include "http/web_request.h"

#include "http/request_call.h"

Text web_request(const Text& url, const WebRequestOptions& options) {
  return web_request(url, options, WebRequestEnvironment{});
}

Text web_request(const Text& url, const WebRequestOptions& options,
                 const WebRequestEnvironment& environment) {
  platform::Transport& transport = transport_of(environment);
  RequestCall call(transport, url, options, events_of(environment));
  if (!call.prepare()) return {};
  return call.finish(transport.send(call.request(), call.body()));
}
