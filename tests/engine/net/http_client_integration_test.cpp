// The desktop HTTP client against the loopback test server: real sockets, short time-outs, no
// outside network.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/net/curl_http_client.h"
#include "support/frame_pump.h"
#include "support/test_http_server.h"

namespace velmor {
namespace {

using testing::HttpReply;
using testing::RefusedPort;
using testing::TestCertificate;
using testing::TestHttpServer;

// Awaits one exchange and stores its reply in `out`, so an empty optional means the exchange is
// still running. The request is taken by value and lives in the coroutine frame. `client` and
// `out` are only referenced, so both must outlive the routine.
Task<> fetch_into(HttpClient& client, HttpRequest request, std::optional<HttpResponse>& out) {
  out = co_await client.request(std::move(request));
}

// Members are destroyed in reverse order: the server goes first, then the client, and the tree
// that the client is attached to goes last.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    client.attach(tree);
    // The sink captures `this`, so TearDown has to put the previous one back before the fixture
    // dies. Otherwise the next log line would be pushed into a destroyed vector.
    previous_sink =
        log::set_sink([this](log::Level, const std::string& line) { log_lines.push_back(line); });
  }
  void TearDown() override { log::set_sink(previous_sink); }

  // Starts the routine, then runs frames until it has filled `out`. If the frames run out first,
  // the expectation fails and a default response is returned, so the caller's own checks still run
  // and no empty optional is read.
  HttpResponse fetch(HttpRequest request, CurlHttpClient& with) {
    std::optional<HttpResponse> out;
    tree.start(fetch_into(with, std::move(request), out));
    EXPECT_TRUE(testing::run_frames_until(tree, [&] { return out.has_value(); }));
    return out.value_or(HttpResponse{});
  }
  HttpResponse fetch(HttpRequest request) { return fetch(std::move(request), client); }

  HttpRequest get(const std::string& target) {
    HttpRequest request;
    request.url = server.url(target);
    request.timeout_seconds = 5.0;
    return request;
  }

  SceneTree tree;
  CurlHttpClient client;
  TestHttpServer server;
  std::vector<std::string> log_lines;
  log::Sink previous_sink;
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAndReturnsTheReply) {
  struct Case {
    HttpMethod method;
    const char* name;
    // Whether the server should see the body. Every case sets one on the request, but for GET it
    // must not be sent.
    bool carries_body;
  };
  const Case cases[] = {{HttpMethod::GET, "GET", false},
                        {HttpMethod::POST, "POST", true},
                        {HttpMethod::PATCH, "PATCH", true},
                        {HttpMethod::PUT, "PUT", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Requests from the previous method are dropped, so the count of one below belongs to this
    // case alone.
    server.clear_requests();
    // The reply is registered for the bare path, while the request adds a query. The server
    // matches without the query but records the full target.
    server.reply(c.name, "/v1/echo", HttpReply::json(200, "{\"seen\":true}"));
    HttpRequest request = get("/v1/echo?limit=12&offset=0");
    request.method = c.method;
    request.headers = {{"Accept", "application/json"},
                       {"Authorization", "Bearer secret-token"},
                       {"Content-Type", "application/json"}};
    request.body = std::string(2000, 'b');  // large enough that curl would ask to continue

    // `request` is copied into the call, so its body is still there to compare with what the
    // server received.
    HttpResponse response = fetch(request);
    EXPECT_EQ(response.result, HttpResult::COMPLETED);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "{\"seen\":true}");

    auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, c.name);
    EXPECT_EQ(received[0].target, "/v1/echo?limit=12&offset=0");
    // Looked up in lower case although it was sent as "Accept": header names match without regard
    // to case.
    EXPECT_EQ(received[0].header("accept"), "application/json");
    EXPECT_EQ(received[0].header("Authorization"), "Bearer secret-token");
    // `rfind` with position 0 can only match at the start, so this tests the prefix and leaves the
    // rest of the agent string open.
    EXPECT_EQ(received[0].header("User-Agent").rfind("VelmorDrift/", 0), 0u);
    // With an Expect header, curl would hold the body back while it waits for the server's interim
    // 100 reply.
    EXPECT_FALSE(received[0].has_header("Expect"));
    EXPECT_EQ(received[0].body, c.carries_body ? request.body : "");
  }
  // Neither headers nor bodies (nor anything else) reach the developer log.
  EXPECT_TRUE(log_lines.empty());
}

TEST_F(HttpClientTest, AnyStatusThatIsNotARedirectIsAWholeReply) {
  // COMPLETED speaks only for the transport. Client errors, a gateway's HTML page, JSON that is
  // not an object and an empty 204 all arrive with status and body unchanged, and judging them is
  // left to the caller.
  const HttpReply cases[] = {HttpReply::json(422, "{\"error\":\"invalid_input\"}"),
                             HttpReply::unauthorized(), HttpReply::html_page(502),
                             HttpReply::non_object_json(), HttpReply::json(204, "")};
  for (const HttpReply& reply : cases) {
    SCOPED_TRACE(reply.status);
    server.reply("GET", "/v1/status", reply);
    HttpResponse response = fetch(get("/v1/status"));
    EXPECT_EQ(response.result, HttpResult::COMPLETED);
    EXPECT_EQ(response.status, reply.status);
    EXPECT_EQ(response.body, reply.body);
  }
}

TEST_F(HttpClientTest, FailuresEndTheExchangeWithTheirReason) {
  struct Case {
    const char* name;
    HttpReply reply;
    double timeout_seconds;
    size_t max_body;
    HttpResult expected;
  };
  // The cap is inclusive: with a limit of 4096, a body of 4096 bytes completes and one of 4097
  // fails. The chunked rows matter because no Content-Length announces the size, so the excess
  // shows only as data arrives. The `.invalid` host never resolves, so following that redirect
  // would end in a different result.
  const Case cases[] = {
      {"slow server", HttpReply::json(200, "{}").after_ms(4000), 0.25, 4096, HttpResult::TIMED_OUT},
      {"redirect", HttpReply::redirect("/v1/elsewhere"), 5.0, 4096, HttpResult::REDIRECTED},
      {"permanent redirect", HttpReply::redirect("https://example.invalid/", 308), 5.0, 4096,
       HttpResult::REDIRECTED},
      {"body over the cap", HttpReply::oversized(4097), 5.0, 4096, HttpResult::BODY_TOO_LARGE},
      {"chunked body over the cap", HttpReply::oversized(100000, true), 5.0, 4096,
       HttpResult::BODY_TOO_LARGE},
      {"body exactly at the cap", HttpReply::oversized(4096), 5.0, 4096, HttpResult::COMPLETED},
      {"chunked body at the cap", HttpReply::oversized(4096, true), 5.0, 4096,
       HttpResult::COMPLETED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clear_requests();
    server.reply("GET", "/v1/case", c.reply);
    HttpRequest request = get("/v1/case");
    request.timeout_seconds = c.timeout_seconds;
    request.max_body_bytes = c.max_body;
    auto began = std::chrono::steady_clock::now();
    HttpResponse response = fetch(request);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    EXPECT_EQ(response.result, c.expected);
    if (c.expected == HttpResult::COMPLETED) {
      // The rows that complete are the ones whose body fills the cap exactly, so the cap is also
      // the expected size.
      EXPECT_EQ(response.body.size(), c.max_body);
    } else {
      EXPECT_TRUE(response.body.empty()) << "nothing of a failed reply is kept";
    }
    // A redirect is reported, never followed.
    EXPECT_EQ(server.request_count(), 1u);
    if (c.expected == HttpResult::TIMED_OUT) {
      // The limit is 0.25 s and the reply comes after 4 s. Three seconds leaves room for a slow
      // machine, yet still proves that the client did not wait for the reply.
      EXPECT_LT(took, 3.0);
    }
  }
  EXPECT_TRUE(log_lines.empty());
}

// Every 3xx is a redirect, also one without a Location to follow.
TEST_F(HttpClientTest, A3xxWithoutALocationIsARedirectToo) {
  for (int status : {300, 302, 303, 304, 307, 308}) {
    SCOPED_TRACE(status);
    server.reply("GET", "/v1/moved", HttpReply::json(status, "{\"ok\":true}"));
    HttpResponse response = fetch(get("/v1/moved"));
    EXPECT_EQ(response.result, HttpResult::REDIRECTED);
    // The status survives although the body is dropped, so a caller can still tell a 304 from a
    // 302.
    EXPECT_EQ(response.status, status);
    EXPECT_TRUE(response.body.empty());
  }
}

// A header that would end early (and add headers, or a second request) never goes out.
TEST_F(HttpClientTest, AHeaderWithALineBreakOrANulDoesNotStart) {
  // The rows cover a line break or NUL in the value, and a line break, a colon or nothing at all
  // in the name. The NUL row passes its length, 8 + 1 + 4 = 13, because a plain literal would end
  // at the NUL and look harmless.
  const std::vector<std::pair<std::string, std::string>> headers[] = {
      {{"Authorization", "Bearer t\r\nX-Injected: yes"}},
      {{"Authorization", "Bearer t\nX-Injected: yes"}},
      {{"Authorization", std::string("Bearer t\0rest", 13)}},
      {{"X-Bad\r\nX-Injected", "yes"}},
      {{"X-Bad: x", "yes"}},
      {{"", "yes"}},
  };
  for (const auto& list : headers) {
    SCOPED_TRACE(::testing::PrintToString(list));
    HttpRequest request = get("/v1/health");
    request.headers = list;
    EXPECT_EQ(fetch(request).result, HttpResult::NOT_STARTED);
  }
  EXPECT_EQ(server.request_count(), 0u);
  // The counter-check: the punctuation a bearer token may contain has to pass, or the header check
  // would refuse valid credentials.
  HttpRequest plain = get("/v1/health");
  plain.headers = {{"Authorization", "Bearer aZ09-._~+/=="}};
  server.reply("GET", "/v1/health", HttpReply::json(200, "{}"));
  EXPECT_EQ(fetch(plain).result, HttpResult::COMPLETED);
}

TEST_F(HttpClientTest, ARefusedConnectionFailsToConnect) {
  RefusedPort closed;
  HttpRequest request;
  request.url = closed.url("/v1/health");
  request.timeout_seconds = 2.0;
  // A refusal is reported as its own result, distinct from TIMED_OUT.
  EXPECT_EQ(fetch(request).result, HttpResult::CONNECT_FAILED);
}

TEST_F(HttpClientTest, AnAddressItCannotUseDoesNotStart) {
  // Covers schemes other than HTTP, a missing scheme, an empty string, a missing host and a space
  // in the host.
  const char* urls[] = {
      "ftp://127.0.0.1/file", "file:///etc/passwd",     "127.0.0.1:80/v1",   "", "http://",
      "http://bad host/",     "gopher://127.0.0.1:70/", "https:///v1/health"};
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    HttpRequest request;
    request.url = url;
    EXPECT_EQ(client.start(request), nullptr);
    // A routine sees the refusal at once, before any frame runs.
    std::optional<HttpResponse> out;
    tree.start(fetch_into(client, request, out));
    // No frame has run since `start`, so the routine must have reached its end inside that call. A
    // refusal therefore may not suspend the awaiting routine.
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->result, HttpResult::NOT_STARTED);
  }
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(HttpClientTest, FramesKeepRunningWhileExchangesAreInFlight) {
  server.reply("GET", "/v1/slow", HttpReply::json(200, "{\"slow\":1}").after_ms(400));
  server.reply("GET", "/v1/fast", HttpReply::json(200, "{\"fast\":1}"));
  std::optional<HttpResponse> slow;
  std::optional<HttpResponse> fast;
  tree.start(fetch_into(client, get("/v1/slow"), slow));
  tree.start(fetch_into(client, get("/v1/fast"), fast));
  // Both exchanges count as active as soon as their routines start, before any frame has run.
  EXPECT_EQ(client.active_count(), 2u);

  uint64_t first_frame = tree.frame_count();
  ASSERT_TRUE(testing::run_frames_until(tree, [&] { return fast.has_value(); }));
  EXPECT_FALSE(slow.has_value()) << "the quick reply does not wait for the slow one";
  ASSERT_TRUE(testing::run_frames_until(tree, [&] { return slow.has_value(); }));
  // The slow reply takes 400 ms. If polling blocked until data came, only a few frames would pass
  // in that time.
  EXPECT_GT(tree.frame_count() - first_frame, 20u) << "frames ran on while the server was slow";
  EXPECT_EQ(slow->body, "{\"slow\":1}");
  EXPECT_EQ(fast->body, "{\"fast\":1}");
  EXPECT_EQ(client.active_count(), 0u);
}

TEST_F(HttpClientTest, AGoneOwnerOrClientDropsTheExchange) {
  server.reply("GET", "/v1/slow", HttpReply::json(200, "{}").after_ms(3000));
  // The routine's owner is freed while it waits: the transfer stops and nothing resumes.
  auto owner = std::make_unique<Node>("Screen");
  Node* screen = tree.root()->add_child(std::move(owner));
  std::optional<HttpResponse> out;
  // Passing `screen` ties the routine to that node, so freeing the node also ends the routine.
  tree.start(fetch_into(client, get("/v1/slow"), out), screen);
  tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(client.active_count(), 1u);
  // `queue_free` defers the removal, so frames have to run before the exchange can be expected to
  // be gone. The 3 s delay keeps the reply from arriving in the meantime.
  screen->queue_free();
  tree.process_frame(1.0 / 60.0);
  tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(client.active_count(), 0u);
  EXPECT_FALSE(out.has_value());

  // A client that goes away ends what it still carries as cancelled.
  std::shared_ptr<HttpExchange> pending;
  {
    // This client is not attached to a tree, so no frame drives it and the test polls it by hand.
    CurlHttpClient short_lived;
    pending = short_lived.start(get("/v1/slow"));
    ASSERT_NE(pending, nullptr);
    short_lived.poll();
  }
  // The shared pointer outlives the client, so the client's destructor has to settle the exchange.
  // A holder would otherwise wait on it for ever.
  EXPECT_TRUE(pending->done());
  EXPECT_EQ(pending->response().result, HttpResult::CANCELLED);
}

TEST(HttpClientTlsTest, CertificatesAndHostNamesAreAlwaysVerified) {
  // A self-signed certificate is its own authority, so trusting it means handing the client this
  // same certificate.
  TestCertificate for_loopback = TestCertificate::self_signed("IP:127.0.0.1");
  TestCertificate for_elsewhere = TestCertificate::self_signed("DNS:elsewhere.invalid");
  struct Case {
    const char* name;
    const TestCertificate& served;
    const TestCertificate* trusted;
    HttpResult expected;
  };
  // Trust and host name are checked separately. The second and third rows both trust the served
  // certificate and differ only in the name it carries. The last row shows that adding one
  // authority does not admit another.
  const Case cases[] = {
      {"unknown authority", for_loopback, nullptr, HttpResult::TLS_FAILED},
      {"trusted authority", for_loopback, &for_loopback, HttpResult::COMPLETED},
      {"trusted but for another host", for_elsewhere, &for_elsewhere, HttpResult::TLS_FAILED},
      {"trusts a different authority", for_loopback, &for_elsewhere, HttpResult::TLS_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Server, tree and client are new for each case, so a certificate trusted in one row cannot
    // carry over to the next.
    TestHttpServer server(c.served);
    ASSERT_TRUE(server.start());
    server.reply("GET", "/v1/health", HttpReply::json(200, "{\"ok\":true}"));
    SceneTree tree;
    CurlHttpClient client;
    client.attach(tree);
    if (c.trusted) client.set_trusted_certificates(c.trusted->certificate_pem);
    HttpRequest request;
    request.url = server.url("/v1/health");
    request.timeout_seconds = 5.0;
    std::optional<HttpResponse> out;
    tree.start(fetch_into(client, request, out));
    ASSERT_TRUE(testing::run_frames_until(tree, [&] { return out.has_value(); }));
    EXPECT_EQ(out->result, c.expected);
    if (c.expected == HttpResult::COMPLETED) {
      EXPECT_EQ(out->body, "{\"ok\":true}");
    }
  }
}

}  // namespace
}  // namespace velmor
