#include "http/web_requests.h"

#include <cstdint>
#include <memory>

#include "http/request_call.h"

namespace {

constexpr std::size_t kNotSent = SIZE_MAX;

}  // namespace

std::vector<Text> web_requests(const std::vector<WebRequestItem>& items) {
  return web_requests(items, WebRequestEnvironment{});
}

// Every call runs its steps as alone, except that the pending events its
// steps would let in are let in once, when all have ended.
std::vector<Text> web_requests(const std::vector<WebRequestItem>& items,
                               const WebRequestEnvironment& environment) {
  platform::Transport& transport = transport_of(environment);
  bool events_due = false;
  std::function<void()> note_events = [&events_due] { events_due = true; };
  std::vector<std::unique_ptr<RequestCall>> calls;
  calls.reserve(items.size());
  std::vector<platform::Sending> sendings;
  std::vector<std::size_t> sending_of;  // each call's place in `sendings`
  for (const WebRequestItem& item : items) {
    calls.push_back(std::make_unique<RequestCall>(transport, item.url, item.options, note_events));
    if (calls.back()->prepare()) {
      sending_of.push_back(sendings.size());
      sendings.push_back({.request = calls.back()->request(), .body = calls.back()->body()});
    } else {
      sending_of.push_back(kNotSent);
    }
  }
  if (!sendings.empty()) transport.send_together(sendings);
  std::vector<Text> results(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (sending_of[i] != kNotSent) results[i] = calls[i]->finish(sendings[sending_of[i]].sent);
  }
  calls.clear();
  if (events_due) events_of(environment)();
  return results;
}
