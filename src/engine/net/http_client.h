#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task.h"

namespace velmor {

enum class HttpMethod { GET, POST, PATCH, PUT };

// One request. Redirects are never followed and TLS peer and host verification are always on;
// neither can be changed.
struct HttpRequest {
  HttpMethod method = HttpMethod::GET;
  std::string url;
  // Sent as given ("Accept", "application/json"); a name or value holding a line break or a NUL
  // (or a name holding ":" or white space) keeps the request from starting. Bodies and headers
  // are never logged.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // not sent with GET
  double timeout_seconds = 12.0;
  // A reply body longer than this ends the exchange with BODY_TOO_LARGE.
  size_t max_body_bytes = 128 * 1024;
};

enum class HttpResult {
  COMPLETED,       // a reply arrived whole (any status that is not a redirect)
  NOT_STARTED,     // the request could not be started (bad address or header, no client)
  TIMED_OUT,       // the time-out passed before the reply was whole
  CONNECT_FAILED,  // no connection (refused, unreachable, unknown host)
  TLS_FAILED,      // the peer's certificate or host name did not verify, or the handshake failed
  REDIRECTED,      // the server answered 3xx (a redirect, which is not followed)
  BODY_TOO_LARGE,  // the reply body passed max_body_bytes; nothing of it is kept
  TRANSPORT_FAILED,
  CANCELLED,
};

struct HttpResponse {
  HttpResult result = HttpResult::NOT_STARTED;
  int status = 0;  // HTTP status when a reply head arrived
  std::string body;

  // The transfer ended with a whole reply.
  bool completed() const { return result == HttpResult::COMPLETED; }
};

// One exchange in flight, shared by the client that runs it and whoever waits for it.
class HttpExchange {
 public:
  bool done() const { return _done; }
  const HttpResponse& response() const { return _response; }

  // Stops the exchange; it ends as CANCELLED and nothing of the reply is kept.
  void cancel() {
    if (_done) return;
    if (_canceller) {
      auto canceller = std::move(_canceller);
      _canceller = nullptr;
      canceller();
    }
    finish({HttpResult::CANCELLED, 0, {}});
  }

  // For the clients: the outcome, once.
  void finish(HttpResponse response) {
    if (_done) return;
    _done = true;
    _canceller = nullptr;
    _response = std::move(response);
  }
  void set_canceller(std::function<void()> canceller) { _canceller = std::move(canceller); }

 private:
  bool _done = false;
  HttpResponse _response;
  std::function<void()> _canceller;
};

// The game's HTTP client. Exchanges run without blocking the main thread: the desktop client
// drives libcurl once per frame, a web build would use the browser's fetch. Replies come back on
// the main thread.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts one exchange; null when it cannot be started.
  virtual std::shared_ptr<HttpExchange> start(HttpRequest request) = 0;

  // For routines: `HttpResponse r = co_await client.request(std::move(req));`. It returns at
  // once (NOT_STARTED) when the request cannot start, so a caller's failure path runs without a
  // frame's delay. A routine cancelled while waiting cancels its exchange.
  Task<HttpResponse> request(HttpRequest request) {
    auto exchange = start(std::move(request));
    if (!exchange) co_return HttpResponse{};
    struct CancelUnlessDone {
      std::shared_ptr<HttpExchange> exchange;
      ~CancelUnlessDone() { exchange->cancel(); }
    } guard{exchange};
    // A named awaiter: g++ 12 can destroy a capturing temporary inside co_await twice.
    auto arrival = until([exchange] { return exchange->done(); });
    co_await arrival;
    // Outside a scheduler the wait cannot happen; the guard then cancels the exchange.
    if (!exchange->done()) co_return HttpResponse{HttpResult::CANCELLED, 0, {}};
    co_return exchange->response();
  }
};

}  // namespace velmor
