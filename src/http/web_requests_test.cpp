#include "http/web_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/testing/local_servers.h"
#include "platform/testing/wait_probe.h"
#include "platform/window.h"
#include "text/gbk_literal.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_servers::LocalServer;
using testing_servers::RawConnection;
using testing_servers::RawServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Holds every request until `gather` of them have arrived, and a fifth of a
// second more (for any further one to come meanwhile), then answers each with
// its own path; a request still held after a few seconds is answered "gave
// up", and so is every later one. Counts the requests it holds at once.
class GatheringServer {
 public:
  explicit GatheringServer(int gather) : gather_(gather) {}

  std::string url(const std::string& path) const { return server_.url(path); }
  int most_at_once() const {
    std::lock_guard lock(mutex_);
    return most_at_once_;
  }

 private:
  Reply answer(const ServedRequest& request) {
    std::unique_lock lock(mutex_);
    ++arrived_;
    most_at_once_ = std::max(most_at_once_, ++held_);
    changed_.notify_all();
    bool gathered = changed_.wait_for(lock, std::chrono::seconds(5), [&] {
      return arrived_ >= gather_ || gave_up_;
    }) && !gave_up_;
    gave_up_ = !gathered;
    changed_.notify_all();
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    lock.lock();
    --held_;
    return Reply{.body = gathered ? request.target : "gave up"};
  }

  const int gather_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0, held_ = 0, most_at_once_ = 0;
  bool gave_up_ = false;
  LocalServer server_{[this](const ServedRequest& request) { return answer(request); }};
};

std::vector<WebRequestItem> gets(const GatheringServer& server, int count) {
  std::vector<WebRequestItem> items;
  for (int i = 0; i < count; ++i) items.push_back({.url = server.url("/" + std::to_string(i))});
  return items;
}

std::vector<Text> paths(int count) {
  std::vector<Text> out;
  for (int i = 0; i < count; ++i) out.push_back("/" + std::to_string(i));
  return out;
}

// A server answers none of six requests until all six are in flight: made
// one after another they would never get there.
TEST(WebRequests, SixRequestsAreInFlightTogether) {
  GatheringServer server(6);
  EXPECT_EQ(web_requests(gets(server, 6)), paths(6));
  EXPECT_EQ(server.most_at_once(), 6);
}

TEST(WebRequests, NoMoreThanSixAtOnceToOneHost) {
  GatheringServer server(6);
  EXPECT_EQ(web_requests(gets(server, 8)), paths(8));
  EXPECT_EQ(server.most_at_once(), 6);
}

// Outputs of each request, as web_request gives them.
struct Outputs {
  Text status, headers;
  Bytes bytes;
};

// One wait: a refused port, a 404, a host that never answers within its own
// 1 s limit, an unfetchable URL and two good replies. Each gets its own
// result and status, the silent host's limit ends only its request, events
// are let in once, and nothing is left open.
TEST(WebRequests, EachKeepsItsOwnResultAndError) {
  platform::probe::make_first_transfer();
  int descriptors = testing_servers::open_descriptor_count();
  int threads = testing_servers::thread_count();
  {
    LocalServer server([](const ServedRequest& request) {
      if (request.target == "/missing") return Reply{.status = 404, .body = "no such fund"};
      return Reply{.body = "fund " + request.target};
    });
    RawServer silent([](RawConnection& c, const std::string&) { c.wait_until_stopped(); });
    std::string refused =
        "http://127.0.0.1:" + std::to_string(testing_servers::closed_port()) + "/";
    std::vector<Outputs> out(6);
    auto with = [&](int i, WebRequestOptions options = {}) {
      options.status_text = &out[i].status;
      options.reply_headers = &out[i].headers;
      options.reply_bytes = &out[i].bytes;
      return options;
    };
    int events = 0;
    Clock::time_point start = Clock::now();
    std::vector<Text> results = web_requests(
        {
            {.url = server.url("/a"), .options = with(0)},
            {.url = refused, .options = with(1)},
            {.url = server.url("/missing"), .options = with(2)},
            {.url = silent.url("/"), .options = with(3, {.timeout_seconds = 1})},
            {.url = "ftp://127.0.0.1/", .options = with(4)},
            {.url = server.url("/b"), .options = with(5)},
        },
        {.process_pending_events = [&] { ++events; }});
    double seconds = seconds_since(start);

    EXPECT_EQ(results, (std::vector<Text>{"fund /a", "", "no such fund", "", "", "fund /b"}));
    std::vector<Text> statuses;
    for (const Outputs& o : out) statuses.push_back(o.status);
    EXPECT_EQ(statuses,
              (std::vector<Text>{"200 OK", gbk("711 发送请求失败!"), "404 Not Found",
                                 gbk("712 服务器未响应!"), gbk("701 解析URL地址失败!"), "200 OK"}));
    EXPECT_EQ(out[2].bytes, "no such fund");
    EXPECT_EQ(out[2].headers.rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u);
    EXPECT_EQ(out[3].bytes, "") << "no body from the silent host";
    EXPECT_EQ(out[5].bytes, "fund /b");
    EXPECT_GE(seconds, 0.9) << "the silent host's limit";
    EXPECT_LT(seconds, 3.5);
    EXPECT_EQ(events, 1);
  }
  EXPECT_EQ(testing_servers::open_descriptor_count(), descriptors);
  EXPECT_EQ(testing_servers::settled_thread_count(threads), threads);
}

// A request that waits for its turn behind six slow ones to the same host
// keeps its whole time limit: the limit starts when the request does.
TEST(WebRequests, ARequestWaitingItsTurnKeepsItsWholeLimit) {
  LocalServer server([](const ServedRequest& request) {
    if (request.target != "/quick") std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return Reply{.body = request.target};
  });
  std::vector<WebRequestItem> items;
  for (int i = 0; i < 6; ++i) items.push_back({.url = server.url("/slow")});
  Text status;
  items.push_back(
      {.url = server.url("/quick"), .options = {.timeout_seconds = 1, .status_text = &status}});
  std::vector<Text> results = web_requests(items);
  EXPECT_EQ(results.back(), "/quick");
  EXPECT_EQ(status, "200 OK");
  EXPECT_EQ(std::count(results.begin(), results.end(), "/slow"), 6);
}

// A close of the window while eight requests wait ends them all within a
// second, the ones that had not started too; the close goes through where
// the requests let events in, and later requests fail at once, as after any
// close. Nothing is left open.
TEST(WebRequests, ACloseEndsEveryRequestOfTheWait) {
  platform::Window window({.title = "wait", .outer_width = 300, .outer_height = 200});
  window.show();
  platform::process_pending_events();
  platform::probe::make_first_transfer();
  int descriptors = testing_servers::open_descriptor_count();
  int threads = testing_servers::thread_count();
  {
    RawServer silent([](RawConnection& c, const std::string&) { c.wait_until_stopped(); });
    std::vector<Text> statuses(8);
    std::vector<WebRequestItem> items;
    for (Text& status : statuses) {
      items.push_back(
          {.url = silent.url("/"), .options = {.timeout_seconds = 5, .status_text = &status}});
    }
    platform::probe::run_after(200, [&] { platform::probe::request_window_close(window); });
    Clock::time_point start = Clock::now();
    std::vector<Text> results = web_requests(items);
    EXPECT_LT(seconds_since(start), 1.0);
    EXPECT_EQ(results, std::vector<Text>(8));
    for (const Text& status : statuses) {
      EXPECT_TRUE(status == gbk("711 发送请求失败!") || status == gbk("712 服务器未响应!"))
          << status;
    }
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), gbk("711 发送请求失败!")), 2)
        << "the two that waited their turn never went out";
    EXPECT_FALSE(window.visible()) << "the close went through";

    Text status;
    start = Clock::now();
    EXPECT_EQ(web_requests({{.url = silent.url("/"), .options = {.status_text = &status}}}),
              std::vector<Text>(1));
    EXPECT_EQ(status, gbk("711 发送请求失败!"));
    EXPECT_LT(seconds_since(start), 0.5);
  }
  EXPECT_EQ(testing_servers::open_descriptor_count(), descriptors);
  EXPECT_EQ(testing_servers::settled_thread_count(threads), threads);
}

}  // namespace
