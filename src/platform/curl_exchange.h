// Platform-internal: requests' exchanges over libcurl, run together in one
// wait (curl_wait.h). Each follows its redirects itself, hop by hop, so that
// each hop picks its own proxy and the exchange knows at which step a failed
// hop stopped, and keeps its final reply's header block and body. One thread;
// between calls the thread keeps only reset curl handles and the last header
// list made, nothing of a request.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::internal {

// What the transport's steps gathered for one request.
struct ExchangeSetup {
  bool named_proxy = false;
  std::string proxy_list = {};  // "a:1" (every scheme) or "http=a:1;https=b:2"
  long resolve_ms = 0, connect_ms = 0, send_ms = 0, receive_ms = 0;
  std::string host = {};  // without brackets around an IPv6 address
  int port = 0;
  std::string verb = {};
  std::string object_path = {};
  bool secure = false;
  std::string user = {}, password = {}, proxy_user = {}, proxy_password = {};
  std::uint32_t security_flags = 0;
  bool follow_redirects = true;
  std::vector<std::string> header_lines = {};  // as curl sends them
};

// The step at which a finished exchange failed. kAbandoned: the transfer was
// stopped on purpose after the reply began (its body outgrew the limit, the
// whole exchange ran out of time, or memory ran out); nothing of it is kept.
enum class TransferStep { kNone, kSend, kReceive, kRead, kAbandoned };

// What came back: the final hop's reply, or how far the exchange got.
struct ExchangeReply {
  TransferStep failed = TransferStep::kNone;
  bool reply_headers = false;     // the final reply's header block arrived whole
  std::string header_block = {};  // each line ending in CR LF
  std::string body = {};
};

struct Exchange {
  const ExchangeSetup* setup = nullptr;
  std::string_view body = {};      // borrowed until the call returns
  ExchangeReply* reply = nullptr;  // written
};

// Runs every exchange and returns when all have ended.
void run_exchanges(std::span<const Exchange> exchanges);

}  // namespace platform::internal
