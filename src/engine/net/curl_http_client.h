#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/net/http_client.h"

namespace velmor {

class SceneTree;

// The desktop HTTP client on libcurl's multi interface: every exchange is added to one multi
// handle that poll() advances without blocking, once per frame when attached to a scene tree.
// Only http and https are spoken; redirects are not followed; certificates and host names are
// always verified; no proxy is used for the loopback host; nothing is logged.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpExchange> start(HttpRequest request) override;

  // Polls at the start of every frame of `tree`, before waiting routines resume.
  void attach(SceneTree& tree);
  // Moves every transfer on as far as it can without waiting, and finishes the ones done.
  void poll();
  size_t active_count() const;

  // Replaces the system's certificate authorities with these (PEM). Verification stays on;
  // tests use it to trust their own local authority.
  void set_trusted_certificates(std::string pem);

 private:
  struct Transfer;
  void finish(Transfer& transfer, int curl_code);
  void remove(Transfer* transfer);

  void* _multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> _transfers;
  std::string _trusted_pem;
  Connection _frame_hook;
};

}  // namespace velmor
