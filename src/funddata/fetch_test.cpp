#include "funddata/fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/testing/local_servers.h"
#include "text/gbk_literal.h"

namespace {

using testing_servers::LocalServer;
using testing_servers::Reply;
using testing_servers::ServedRequest;

// The page text of a reply, whatever its status.
Text page_text(const Text& url, const Text& extra_headers = {}) {
  return fetch({url, extra_headers})->page_text();
}

// Each reply is the page that the path names; every text is read once.
TEST(Fetch, PageTextIsConvertedFromUtf8ExactlyOnce) {
  struct Case {
    const char* path;
    std::string body;  // as sent
    Text expected;     // GBK
  };
  const Case cases[] = {
      // No declaration: read as UTF-8.
      {"/plain", "{\"name\":\"示例基金\"}", gbk("{\"name\":\"示例基金\"}")},
      // A head declaring UTF-8 is re-decoded by the request already.
      {"/declared",
       "<html><head><meta charset=\"utf-8\"><title>基金概况</title></head>"
       "<body>\"fundManagerName\":\"张示例\"</body></html>",
       gbk("<html><head><meta charset=\"utf-8\"><title>基金概况</title></head>"
           "<body>\"fundManagerName\":\"张示例\"</body></html>")},
      // Declared GBK under another spelling: re-decoded as GBK, not read as UTF-8.
      {"/gbk", gbk("<meta charset=\"GBK\">示例"), gbk("<meta charset=\"GBK\">示例")},
      // Bytes that are not UTF-8 become "?".
      {"/broken",
       "a\xFF"
       "b",
       "a?b"},
  };
  LocalServer server([&](const ServedRequest& request) {
    for (const Case& c : cases) {
      if (request.target == c.path) return Reply{.body = c.body, .content_type = "text/html"};
    }
    return Reply{.status = 404};
  });
  for (const Case& c : cases) EXPECT_EQ(page_text(server.url(c.path)), c.expected) << c.path;
  EXPECT_EQ(page_text("http://127.0.0.1:1/refused"), "");
}

TEST(Fetch, TellsA2xxReplyFromOthers) {
  LocalServer server([](const ServedRequest& request) {
    return Reply{.status = std::stoi(request.target.substr(1)), .body = "page"};
  });
  EXPECT_TRUE(fetch({server.url("/200")}));
  EXPECT_TRUE(fetch({server.url("/204")}));
  Fetched<ReplyBody> missing = fetch({server.url("/404")});
  EXPECT_TRUE(missing.failed());
  EXPECT_EQ(missing->page_text(), "page");
  EXPECT_FALSE(fetch({server.url("/500")}));
  EXPECT_FALSE(fetch({"http://127.0.0.1:1/refused"}));
}

TEST(Fetch, SendsTheExtraHeaderLines) {
  LocalServer server([](const ServedRequest&) { return Reply{.body = "ok"}; });
  ASSERT_EQ(page_text(server.url("/x"), "Referer: http://127.0.0.1/ccmx_990001.html"), "ok");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("Referer"), "http://127.0.0.1/ccmx_990001.html");
}

// Six requests of one call are in flight together: the server answers none
// until all six have come (or, when they come one after another, the first
// after five seconds with "alone"). Each keeps its own outcome, and a
// request to a host that refuses fails alone.
TEST(Fetch, AllRequestsOfOneCallGoOutTogetherEachWithItsOwnOutcome) {
  std::mutex mutex;
  std::condition_variable arrived;
  int in_flight = 0;
  LocalServer server([&](const ServedRequest& request) {
    std::unique_lock<std::mutex> lock(mutex);
    ++in_flight;
    arrived.notify_all();
    if (!arrived.wait_for(lock, std::chrono::seconds(5), [&] { return in_flight >= 6; })) {
      return Reply{.status = 503, .body = "alone"};
    }
    if (request.target == "/missing") return Reply{.status = 404, .body = "no page"};
    if (request.target == "/broken") return Reply{.status = 500, .body = "error"};
    return Reply{.body = "page " + request.target.substr(1)};
  });
  std::vector<FetchRequest> requests;
  for (const char* path : {"/1", "/missing", "/2", "/broken", "/3", "/4"}) {
    requests.push_back({server.url(path)});
  }
  requests.push_back({"http://127.0.0.1:1/refused"});
  std::vector<Fetched<ReplyBody>> replies = fetch_all(requests);
  ASSERT_EQ(replies.size(), 7u);
  struct Expected {
    bool answered;
    const char* body;
  };
  const Expected expected[] = {{true, "page 1"}, {false, "no page"}, {true, "page 2"},
                               {false, "error"}, {true, "page 3"},   {true, "page 4"},
                               {false, ""}};
  for (std::size_t i = 0; i < replies.size(); ++i) {
    EXPECT_EQ(!replies[i].failed(), expected[i].answered) << i;
    EXPECT_EQ(replies[i]->bytes(), expected[i].body) << i;
  }
}

}  // namespace
