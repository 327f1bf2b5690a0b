// What the window does while a transfer of the libcurl transport waits: it
// paints, holds clicks and timer ticks until pending events are let in, ends
// the wait on a close, and shows the busy cursor after half a second.
#include "platform/curl_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/curl_transport.h"
#include "platform/events.h"
#include "platform/image_download.h"
#include "platform/message_box.h"
#include "platform/testing/local_servers.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/wait_probe.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using testing_servers::RawConnection;
using testing_servers::RawServer;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One GET of "/" on 127.0.0.1:port through a transport of its own, with
// every phase limited to `limit_ms`; returns what send() returned.
bool send_get(int port, int limit_ms) {
  std::unique_ptr<Transport> t = make_curl_transport();
  TransportHandle session = t->open_session(kAccessNoProxy, u"");
  t->set_timeouts(session, limit_ms, limit_ms, limit_ms, limit_ms);
  TransportHandle connection = t->connect(session, u"127.0.0.1", port);
  TransportHandle request = t->open_request(connection, u"GET", u"/", 0);
  bool answered = t->send(request, "") && t->receive(request);
  t->close(request);
  t->close(connection);
  t->close(session);
  return answered;
}

// A host that accepts and never answers.
RawServer silent_host() {
  return RawServer([](RawConnection& c, const std::string&) { c.wait_until_stopped(); });
}

// A shown window with two buttons whose clicks are recorded.
struct ClickWindow {
  Window window{{.title = "wait", .outer_width = 300, .outer_height = 200}};
  Button a{window, {.geometry = {10, 10, 80, 30}, .text = "a"}};
  Button b{window, {.geometry = {100, 10, 80, 30}, .text = "b"}};
  std::vector<std::string> handled;

  ClickWindow() {
    a.on_clicked([this] { handled.push_back("a"); });
    b.on_clicked([this] { handled.push_back("b"); });
    window.show();
    process_pending_events();
  }
};

TEST(CurlWait, WindowRepaintsWhileARequestWaitsOnAHostThatNeverAccepts) {
  ClickWindow w;
  testing_servers::FullListener listener;
  bool sent = true;
  std::vector<double> times = probe::expose_repaint_ms(
      w.window, [&] { sent = send_get(listener.port(), 1500); }, {.count = 8});
  EXPECT_FALSE(sent);
  ASSERT_GE(times.size(), 5u) << "exposes sent while the request waited";
  for (double ms : times) {
    EXPECT_GE(ms, 0) << "an expose was not repainted while the request waited";
  }
}

// A click, a tick of the program's timer and another click come during the
// wait: none is handled before the request ends, all are handled where
// pending events are let in, in the order they came.
TEST(CurlWait, HoldsClicksAndTicksUntilEventsAreLetInAndKeepsTheirOrder) {
  ClickWindow w;
  Timer timer({.parent = &w.window, .period_ms = 300});
  timer.on_elapsed([&] {
    w.handled.push_back("tick");
    timer.set_period(0);
  });
  RawServer host = silent_host();
  probe::run_after(100, [&] { probe::click_window_at(w.a); });
  probe::run_after(500, [&] { probe::click_window_at(w.b); });
  probe::run_after(600, [&] { probe::click_window_at(w.a); });
  EXPECT_FALSE(send_get(host.port(), 1000));
  EXPECT_TRUE(w.handled.empty()) << "handled during the wait: " << w.handled.front();

  process_pending_events();
  EXPECT_EQ(w.handled, (std::vector<std::string>{"a", "tick", "b", "a"}));
  timer.set_period(0);
}

// Held input that no handler lets in is delivered by the message loop.
TEST(CurlWait, TheMessageLoopDeliversWhatNoHandlerLetIn) {
  ClickWindow w;
  RawServer host = silent_host();
  probe::run_after(100, [&] { probe::click_window_at(w.b); });
  EXPECT_FALSE(send_get(host.port(), 500));
  EXPECT_TRUE(w.handled.empty());
  probe::run_after(300, [] { probe::end_message_loop(); });
  Application application;
  application.run();
  EXPECT_EQ(w.handled, (std::vector<std::string>{"b"}));
}

TEST(CurlWait, BusyCursorShowsAfterHalfASecondUntilTheRequestEnds) {
  ClickWindow w;
  testing_servers::FullListener listener;
  std::vector<bool> busy;
  probe::run_after(300, [&] { busy.push_back(probe::busy_cursor_shown()); });
  probe::run_after(700, [&] { busy.push_back(probe::busy_cursor_shown()); });
  EXPECT_FALSE(send_get(listener.port(), 1200));
  EXPECT_EQ(busy, (std::vector<bool>{false, true}));
  EXPECT_FALSE(probe::busy_cursor_shown());
}

// A close request during a wait ends it at once; the close goes through at
// the next point where events are let in, the click held before it is
// dropped, and from then on no request leaves, no download starts and no
// message box shows. Nothing is left open.
TEST(CurlWait, ACloseDuringAWaitEndsItAndNothingFollows) {
  ClickWindow w;
  send_get(testing_servers::closed_port(), 1000);  // the first transfer's set-up is done
  int descriptors = testing_servers::open_descriptor_count();
  int threads = testing_servers::thread_count();
  {
    RawServer host = silent_host();
    testing_servers::FullListener listener;
    probe::run_after(100, [&] { probe::click_window_at(w.a); });
    probe::run_after(200, [&] { probe::request_window_close(w.window); });
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(send_get(listener.port(), 5000));
    EXPECT_LT(seconds_since(start), 1.0);
    EXPECT_TRUE(w.window.visible()) << "closed during the wait";

    process_pending_events();
    EXPECT_FALSE(w.window.visible());
    EXPECT_TRUE(w.handled.empty()) << "a click held before the close ran";

    MessageBoxRecorder boxes;
    start = Clock::now();
    EXPECT_FALSE(send_get(host.port(), 5000));
    EXPECT_EQ(download_image(host.url("/chart.png")), "");
    message_box("text", "title");
    EXPECT_LT(seconds_since(start), 0.5);
    EXPECT_TRUE(host.requests().empty()) << "a request left after the close";
    EXPECT_TRUE(boxes.shown().empty());
  }
  EXPECT_EQ(testing_servers::open_descriptor_count(), descriptors);
  EXPECT_EQ(testing_servers::settled_thread_count(threads), threads);
}

// A handler that makes request after request (an import) is running when the
// window is closed: the message loop ends within a second, after one request.
TEST(CurlWait, ClosingDuringAnImportEndsTheMessageLoopWithinASecond) {
  ClickWindow w;
  RawServer host = silent_host();
  int made = 0;
  probe::run_after(0, [&] {
    for (int i = 0; i < 500; ++i) {
      ++made;
      send_get(host.port(), 30000);
      process_pending_events();
    }
  });
  Clock::time_point closed;
  probe::run_after(300, [&] {
    closed = Clock::now();
    probe::request_window_close(w.window);
  });
  probe::run_after(10000, [] { probe::end_message_loop(); });  // a safety net only
  Application application;
  application.run();
  EXPECT_LT(seconds_since(closed), 1.0);
  EXPECT_EQ(host.requests().size(), 1u);
  EXPECT_EQ(made, 500);
}

}  // namespace
}  // namespace platform
