/*
 * Runs HTTP requests without blocking, on one libcurl multi handle. start() checks a request, sets
 * up an easy handle and returns an exchange, or null when the request is refused or setup fails.
 * Nothing moves until poll() is called, by hand or on each frame after attach(). poll() drives the
 * transfers and passes those that are done to finish(), which turns curl's code into a response,
 * drops the transfer and completes the exchange. The client owns the transfers; the exchange is
 * shared with the caller.
 */
#include "engine/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "engine/core/build_info.h"
#include "engine/core/scene_tree.h"

namespace velmor {

namespace {

void global_init() {
  // curl's global set-up is per process, so several clients share this one call.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* multi_of(void* p) { return static_cast<CURLM*>(p); }

// Only absolute http and https addresses with a host start a transfer. The written form is
// checked first, since curl's parser forgives forms such as "https:///path".
bool acceptable_url(const std::string& url) {
  std::string_view text = url;
  size_t rest = text.rfind("https://", 0) == 0 ? 8 : text.rfind("http://", 0) == 0 ? 7 : 0;
  if (rest == 0 || rest >= text.size() || text[rest] == '/') return false;
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  bool ok = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      std::string s = scheme;
      ok = (s == "http" || s == "https") && host[0] != '\0';
    }
    // curl allocated both strings for the caller. They start as null, so freeing them also works
    // when a lookup failed.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return ok;
}

// A header goes out as "name: value"; a line break would end it early (and could add headers or
// a second request), a NUL would cut it short. Such a header is refused, never sent.
bool sound_headers(const std::vector<std::pair<std::string, std::string>>& headers) {
  for (const auto& [name, value] : headers) {
    // The explicit lengths keep the NUL in each set; taken as a plain C string, the set would end
    // there. Spaces, tabs and colons are refused in names only, as values may hold them.
    if (name.empty() ||
        name.find_first_of(std::string_view(":\r\n\0 \t", 6)) != std::string::npos ||
        value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return false;
    }
  }
  return true;
}

// Used for failed transfers only. The write error from an oversized body would land in the default
// case, which is why finish() looks at too_large first.
HttpResult result_for(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpResult::TIMED_OUT;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpResult::CONNECT_FAILED;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpResult::BODY_TOO_LARGE;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
      return HttpResult::TLS_FAILED;
    default:
      return HttpResult::TRANSPORT_FAILED;
  }
}

}  // namespace

struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  size_t max_body = 0;
  bool too_large = false;
  std::shared_ptr<HttpExchange> exchange;

  // The easy handle goes first because it still refers to the header list. By then it must be out
  // of the multi handle, which remove() and the client's destructor see to.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Compares with the room left rather than adding sizes, so the sum cannot overflow, and min()
    // keeps the subtraction from wrapping. With a limit of 100 and 90 bytes held, 10 more fit and
    // 11 abort.
    if (n > self->max_body - std::min(self->max_body, self->body.size())) {
      self->too_large = true;
      return 0;  // anything but n aborts the transfer
    }
    self->body.append(data, n);
    return n;
  }
};

CurlHttpClient::CurlHttpClient() {
  global_init();
  _multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Disconnected first, so that no frame can call poll() on a client being torn down. The easy
  // handles then leave the multi handle, are freed, and the multi handle goes last.
  _frame_hook.disconnect();
  for (auto& transfer : _transfers) {
    transfer->exchange->finish({HttpResult::CANCELLED, 0, {}});
    curl_multi_remove_handle(multi_of(_multi), transfer->easy);
  }
  _transfers.clear();
  if (_multi) curl_multi_cleanup(multi_of(_multi));
}

void CurlHttpClient::attach(SceneTree& tree) {
  _frame_hook = tree.process_frame_started.connect([this] { poll(); });
}

// Read when a transfer starts, so a change affects later requests only.
void CurlHttpClient::set_trusted_certificates(std::string pem) { _trusted_pem = std::move(pem); }

size_t CurlHttpClient::active_count() const { return _transfers.size(); }

std::shared_ptr<HttpExchange> CurlHttpClient::start(HttpRequest request) {
  if (!_multi || !acceptable_url(request.url) || !sound_headers(request.headers)) return nullptr;
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (!transfer->easy) return nullptr;
  transfer->max_body = request.max_body_bytes;
  CURL* easy = transfer->easy;

  // The lower bound gives 1 ms; a zero would tell curl to set no overall limit. 2.5 seconds
  // becomes 2500.
  auto timeout_ms = static_cast<long>(std::clamp(request.timeout_seconds, 0.001, 3600.0) * 1000.0);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
  // Keeps curl from using signals for timeouts, which would act on the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!_trusted_pem.empty()) {
    // curl takes its own copy, so _trusted_pem may be replaced while the transfer runs. Clearing
    // the directory below keeps curl's default certificate path from adding to this set.
    curl_blob blob{_trusted_pem.data(), _trusted_pem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  }
  // Loopback requests go direct even when the environment names a proxy.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  // Stops early when the server announces a larger size; write_body() enforces the limit on the
  // bytes that actually arrive.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(request.max_body_bytes));
  std::string agent = "VelmorDrift/" + build_version();
  curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write_body);
  // A raw pointer is enough: the Transfer stays at its heap address when its unique_ptr moves into
  // _transfers.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

  for (const auto& [name, value] : request.headers) {
    std::string line = name + ": " + value;
    transfer->headers = curl_slist_append(transfer->headers, line.c_str());
  }
  // No "Expect: 100-continue" round trip before larger bodies.
  transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

  switch (request.method) {
    case HttpMethod::GET:
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::POST:
    case HttpMethod::PATCH:
    case HttpMethod::PUT:
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // The size must be set before the copy below, or curl would measure the body as a C string
      // and stop at its first NUL.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      // Changes only the method word; the body is still sent the way a POST sends it.
      if (request.method == HttpMethod::PATCH)
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PATCH");
      if (request.method == HttpMethod::PUT) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
  }

  if (curl_multi_add_handle(multi_of(_multi), easy) != CURLM_OK) return nullptr;
  transfer->exchange = std::make_shared<HttpExchange>();
  Transfer* raw = transfer.get();
  // Cancelling goes straight to remove(), without passing through finish().
  transfer->exchange->set_canceller([this, raw] { remove(raw); });
  auto exchange = transfer->exchange;
  _transfers.push_back(std::move(transfer));
  return exchange;
}

void CurlHttpClient::poll() {
  if (_transfers.empty()) return;
  int running = 0;
  curl_multi_perform(multi_of(_multi), &running);
  std::vector<std::pair<Transfer*, int>> finished;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_of(_multi), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    // Gives back the Transfer pointer that start() stored as CURLOPT_PRIVATE.
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    finished.emplace_back(static_cast<Transfer*>(owner), message->data.result);
  }
  for (auto& [transfer, code] : finished) finish(*transfer, code);
}

void CurlHttpClient::finish(Transfer& transfer, int curl_code) {
  HttpResponse response;
  auto code = static_cast<CURLcode>(curl_code);
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    response.status = static_cast<int>(status);
    // Every 3xx is a redirect, which is never followed, whether or not it names a Location.
    if (status >= 300 && status < 400) {
      response.result = HttpResult::REDIRECTED;
    } else {
      response.result = HttpResult::COMPLETED;
      response.body = std::move(transfer.body);
    }
  } else {
    response.result = transfer.too_large ? HttpResult::BODY_TOO_LARGE : result_for(code);
    // Stays 0 when the failure came before any response status.
    response.status = static_cast<int>(status);
  }
  // remove() destroys the transfer, so the body has been moved out and the exchange is held here
  // before that call. When the exchange completes, active_count() no longer includes this
  // transfer.
  auto exchange = transfer.exchange;
  remove(&transfer);
  exchange->finish(std::move(response));
}

void CurlHttpClient::remove(Transfer* transfer) {
  auto it = std::find_if(_transfers.begin(), _transfers.end(),
                         [transfer](const auto& t) { return t.get() == transfer; });
  if (it == _transfers.end()) return;
  // Must come before the erase, which frees the easy handle while the multi handle would still be
  // using it.
  curl_multi_remove_handle(multi_of(_multi), transfer->easy);
  _transfers.erase(it);
}

}  // namespace velmor
