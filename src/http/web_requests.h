// Several HTTP or HTTPS exchanges made together in one wait, for requests
// that do not depend on each other: each fares as with web_request alone.
// Synchronous, on the user-interface thread.
#pragma once

#include <vector>

#include "http/web_request.h"

// One request of web_requests: what web_request takes.
struct WebRequestItem {
  Text url;
  WebRequestOptions options = {};
};

// Makes every request at once (at most six at a time to one host) in one
// wait and returns their results in order, when all have ended. Each request
// fares exactly as with web_request alone (its own limits, outputs and
// failure status) but for the window's pending events: they are processed
// once, after every request's steps, instead of at each request's points.
// A close of the window during the wait ends every request of it.
std::vector<Text> web_requests(const std::vector<WebRequestItem>& items);
std::vector<Text> web_requests(const std::vector<WebRequestItem>& items,
                               const WebRequestEnvironment& environment);
