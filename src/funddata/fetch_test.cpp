#include "funddata/fetch.h"

#include <gtest/gtest.h>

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

}  // namespace
