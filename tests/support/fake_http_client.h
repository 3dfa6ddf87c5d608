#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"

namespace velmor::testing {

// An HTTP client that sends nothing: it keeps every request, and the test finishes each
// exchange by hand (a reply or a failure), then runs a frame for the waiting routine to see it.
class FakeHttpClient : public HttpClient {
 public:
  struct Sent {
    HttpRequest request;
    std::shared_ptr<HttpExchange> exchange;
  };

  bool refuse_start = false;  // start() fails, as for an address the client cannot use
  std::vector<Sent> sent;

  std::shared_ptr<HttpExchange> start(HttpRequest request) override {
    if (refuse_start) return nullptr;
    auto exchange = std::make_shared<HttpExchange>();
    sent.push_back({std::move(request), exchange});
    return exchange;
  }

  void reply(size_t index, int status, std::string body) {
    sent.at(index).exchange->finish({HttpResult::COMPLETED, status, std::move(body)});
  }
  void fail(size_t index, HttpResult result) { sent.at(index).exchange->finish({result, 0, {}}); }
  const HttpRequest& last_request() const { return sent.back().request; }
};

}  // namespace velmor::testing
