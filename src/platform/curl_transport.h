// The transport over libcurl. The whole exchange runs inside send() (or
// send_together(), for several requests at once): it connects, sends,
// follows redirects hop by hop, and collects the final reply's header block
// and body, which receive(), query_data_available() and read_data() then
// hand out. Each request has a curl handle to itself until the send
// returns, on every path (a later request may get it again, reset). While a send waits, the window
// keeps painting and user input is held (curl_wait.h); once the program is closing, a send fails at
// once without connecting.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/transport.h"

namespace platform {

std::unique_ptr<Transport> make_curl_transport();

// The largest reply body a transfer keeps; a longer one ends the transfer
// (the web request then fails reading, the image download gives nothing).
inline constexpr std::size_t kMaxReplyBodyBytes = 64u * 1024 * 1024;

}  // namespace platform
