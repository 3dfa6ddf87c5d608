#pragma once
#include <map>
#include <memory>

#include "engine/net/http_client.h"

namespace velmor {

// The web build's HTTP client on the browser's fetch(). Redirects are never followed (a 3xx ends
// as REDIRECTED), the time-out and the body cap are enforced as the reply streams in, no cookie
// or referrer goes out, and the browser verifies TLS itself. Replies come back on the page's main
// thread between frames. emscripten's own fetch library stands on XMLHttpRequest, which follows
// redirects silently and buffers whole bodies, so this talks to fetch() directly.
class FetchHttpClient : public HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  std::shared_ptr<HttpExchange> start(HttpRequest request) override;
  size_t active_count() const { return _exchanges.size(); }

  // The page's answer for exchange `id` (called from the page's fetch callbacks).
  void finish(int id, HttpResponse response);

 private:
  std::map<int, std::shared_ptr<HttpExchange>> _exchanges;
  int _last_id = 0;
};

}  // namespace velmor
