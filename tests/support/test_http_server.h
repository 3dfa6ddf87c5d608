#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmor::testing {

// What the loopback test server answers to one request.
struct HttpReply {
  int status = 200;
  std::string body = "{}";
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  int delay_ms = 0;      // answer this late (cut short when the server stops)
  bool chunked = false;  // send the body in chunks, with no Content-Length

  static HttpReply json(int status, std::string body);
  static HttpReply redirect(const std::string& location, int status = 302);
  // A proxy's error page: HTML, not JSON.
  static HttpReply html_page(int status = 502);
  // A JSON object of exactly `bytes` bytes.
  static HttpReply oversized(size_t bytes, bool chunked = false);
  static HttpReply non_object_json();
  static HttpReply unauthorized();
  HttpReply& after_ms(int ms) {
    delay_ms = ms;
    return *this;
  }
};

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // as sent: path and query
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  // The first header of that name (any case); "" when absent.
  std::string header(std::string_view name) const;
  bool has_header(std::string_view name) const;
};

// A certificate made at test time (never stored) for the server's TLS mode.
struct TestCertificate {
  std::string certificate_pem;
  std::string key_pem;

  // Self-signed for the given subject alternative names, e.g. "IP:127.0.0.1" or
  // "DNS:elsewhere.invalid". Clients trust it by taking certificate_pem as their authority.
  static TestCertificate self_signed(const std::string& subject_alt_names = "IP:127.0.0.1");
};

// A game server stand-in on 127.0.0.1 with a port the system picks, serving on its own
// threads: scripted replies per method and path, every request recorded, and misbehaviour on
// demand (slow, oversized, redirects, non-object JSON, HTML error pages, 401).
class TestHttpServer {
 public:
  TestHttpServer();
  // Serves https with this certificate.
  explicit TestHttpServer(const TestCertificate& certificate);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // Binds 127.0.0.1 (at `port`, or one the system picks for 0) and starts serving; false when
  // it cannot.
  bool start(int port = 0);
  void stop();
  int port() const;
  // "http://127.0.0.1:PORT" (or https).
  std::string base_url() const;
  std::string url(const std::string& target) const { return base_url() + target; }

  // The reply to `method` `path` (the path without its query). Given several, they are used in
  // turn and the last one repeats.
  void reply(const std::string& method, const std::string& path, HttpReply reply);
  void reply_sequence(const std::string& method, const std::string& path,
                      std::vector<HttpReply> replies);
  // Drops the script of `method` `path`, so the fallback answers it again.
  void clear_reply(const std::string& method, const std::string& path);
  // Answers whatever no script covers (by default 404 {"error":"not_found"}).
  void set_fallback(std::function<HttpReply(const RecordedRequest&)> fallback);

  // Told of every request once its reply is chosen (on the server's threads).
  void set_observer(std::function<void(const RecordedRequest&, const HttpReply&)> observer);
  // Whether requests are kept for requests() (on by default; a long-running server turns it off).
  void set_keep_requests(bool keep);

  std::vector<RecordedRequest> requests() const;
  size_t request_count() const;
  void clear_requests();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// A loopback port that is bound but not listening, so connecting to it is refused.
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;
  int port() const { return _port; }
  std::string url(const std::string& target) const;

 private:
  int _socket = -1;
  int _port = 0;
};

}  // namespace velmor::testing
