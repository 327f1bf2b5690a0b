// fundwatch-sample-server: runs the sample data server until SIGINT or
// SIGTERM.
//
//   fundwatch-sample-server [--http-port=N] [--https-port=N] [--delay-ms=N]
//                           [--fail-first-quote-host]
//                           [--quote-stamp=MARKET@YYYY-MM-DDTHH:MM]...
//                           [--published-day=YYYY-MM-DD]
//
// --fail-first-quote-host answers the computed estimates' quote requests on
// the HTTPS listener with 500, as a rate-limited quote host does.
// --quote-stamp stamps the quotes of one market (mainland, hk or us) with
// that China time and dates its minute prices so, as on a holiday of that
// market (hk@2026-12-10T16:08) or at its close (mainland@2026-12-11T15:00).
// --published-day reports every older net value as of that day, as after
// that evening's publication.
// Ports default to 0 (a free port is picked). Once both listeners are up it
// prints two lines and flushes them:
//   http http://127.0.0.1:<port>
//   https https://127.0.0.1:<port>
// Exit status 0 after a signal, 2 for a bad argument, 1 when it cannot start.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sample_server/sample_server.h"

namespace {

// The text of "--name=TEXT" or "--name TEXT"; nothing when argv[*i] is
// another option.
const char* option_text(int argc, char** argv, int* i, const char* name) {
  std::size_t length = std::strlen(name);
  if (std::strncmp(argv[*i], name, length) != 0) return nullptr;
  if (argv[*i][length] == '=') return argv[*i] + length + 1;
  if (argv[*i][length] == '\0' && *i + 1 < argc) return argv[++*i];
  return nullptr;
}

// Applies "MARKET@YYYY-MM-DDTHH:MM" to `server`; false for another text.
bool apply_quote_stamp(sample::SampleServer& server, std::string text) {
  static const std::pair<const char*, sample::SampleMarket> kMarkets[] = {
      {"mainland", sample::SampleMarket::kMainland},
      {"hk", sample::SampleMarket::kHongKong},
      {"us", sample::SampleMarket::kUnitedStates}};
  std::size_t at = text.find('@');
  if (at == std::string::npos || text.size() != at + 17 || text[at + 11] != 'T') return false;
  text[at + 11] = ' ';
  for (auto [name, market] : kMarkets) {
    if (text.compare(0, at, name) == 0) return server.set_quote_stamp(market, text.substr(at + 1));
  }
  return false;
}

// Parses "--name=N" or "--name N" into *value (a non-negative integer).
bool parse_option(int argc, char** argv, int* i, const char* name, long* value) {
  std::size_t length = std::strlen(name);
  const char* text = nullptr;
  if (std::strncmp(argv[*i], name, length) != 0) return false;
  if (argv[*i][length] == '=') {
    text = argv[*i] + length + 1;
  } else if (argv[*i][length] == '\0' && *i + 1 < argc) {
    text = argv[++*i];
  } else {
    return false;
  }
  char* end = nullptr;
  long parsed = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || parsed < 0 || parsed > 86400000) {
    std::fprintf(stderr, "fundwatch-sample-server: bad value for %s: %s\n", name, text);
    std::exit(2);
  }
  *value = parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long http_port = 0, https_port = 0, delay_ms = 0;
  bool fail_first_quote_host = false;
  std::vector<std::string> quote_stamps;
  std::string published_day;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fail-first-quote-host") == 0) {
      fail_first_quote_host = true;
      continue;
    }
    if (const char* stamp = option_text(argc, argv, &i, "--quote-stamp")) {
      quote_stamps.push_back(stamp);
      continue;
    }
    if (const char* day = option_text(argc, argv, &i, "--published-day")) {
      published_day = day;
      continue;
    }
    if (parse_option(argc, argv, &i, "--http-port", &http_port) ||
        parse_option(argc, argv, &i, "--https-port", &https_port) ||
        parse_option(argc, argv, &i, "--delay-ms", &delay_ms)) {
      continue;
    }
    std::fprintf(stderr,
                 "usage: fundwatch-sample-server [--http-port=N] [--https-port=N] "
                 "[--delay-ms=N] [--fail-first-quote-host] "
                 "[--quote-stamp=MARKET@YYYY-MM-DDTHH:MM]... [--published-day=YYYY-MM-DD]\n");
    return 2;
  }
  if (http_port > 65535 || https_port > 65535) {
    std::fprintf(stderr, "fundwatch-sample-server: a port is above 65535\n");
    return 2;
  }

  // Block the stop signals before any listener thread exists, so every
  // thread inherits the mask and sigwait below receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server

  sample::SampleServer server({.http_port = static_cast<int>(http_port),
                               .https_port = static_cast<int>(https_port),
                               .delay = std::chrono::milliseconds(delay_ms)});
  if (fail_first_quote_host) {
    // The estimates' quote requests fail on the HTTPS listener, so a program
    // whose first quote host is that listener turns to its backup.
    server.set_failure({.mode = sample::FailureMode::kStatus500,
                        .target_prefix = sample::kEstimateQuotePrefix,
                        .scheme = "https"});
  }
  for (const std::string& stamp : quote_stamps) {
    if (!apply_quote_stamp(server, stamp)) {
      std::fprintf(stderr, "fundwatch-sample-server: bad value for --quote-stamp: %s\n",
                   stamp.c_str());
      return 2;
    }
  }
  server.set_published_day(published_day);
  if (!server.start()) {
    std::fprintf(stderr, "fundwatch-sample-server: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("http %s\nhttps %s\n", server.http_base().c_str(), server.https_base().c_str());
  std::fflush(stdout);

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  server.stop();
  return 0;
}
