/*
 * Sends HTTP requests through the browser's fetch() and hands each answer to an HttpExchange.
 * start() checks the request, records the exchange under a new id and passes the description to
 * the page script as JSON. The script answers later through velmor_fetch_done(), which finds the
 * client again and calls finish(). Every fetch is known by client address and id on both sides,
 * and whichever side ends it first removes its entry, so a late answer finds nothing to finish.
 */
#include "engine/platform/web/fetch_http_client.h"

#include <emscripten.h>

#include <set>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

namespace {

// The clients that still exist. The script holds bare addresses, so an answer is checked against
// this set before its pointer is used.
std::set<FetchHttpClient*>& live_clients() {
  static std::set<FetchHttpClient*> clients;
  return clients;
}

// Result codes shared with the page script.
enum : int { DONE = 0, TIMED_OUT = 1, CONNECT_FAILED = 2, REDIRECTED = 3, TOO_LARGE = 4 };

// The fetch goes on after this returns, so the JSON is parsed at once, while the caller's string
// is alive. The key joins client and id because two clients can use the same id.
EM_JS(void, velmor_fetch_start, (FetchHttpClient * client, int id, const char* request_json), {
  var request = JSON.parse(UTF8ToString(request_json));
  var controller = new AbortController();
  var fetches = Module.velmorFetches || (Module.velmorFetches = {});
  var key = client + ":" + id;
  var ended = false;
  function end(result, status, bytes) {
    // Completion, timeout and failure can race; the first to arrive reports and the rest are
    // dropped.
    if (ended) return;
    ended = true;
    clearTimeout(timer);
    delete fetches[key];
    var size = bytes ? bytes.length : 0;
    var ptr = size ? _malloc(size) : 0;
    // The bytes sit on the heap only during the call below, which has to copy what it keeps.
    if (ptr) HEAPU8.set(bytes, ptr);
    _velmor_fetch_done(client, id, result, status, ptr, size);
    if (ptr) _free(ptr);
  }
  var timer = setTimeout(function() {
    // Reported before the abort, whose rejection would otherwise reach the catch below as a failed
    // connection. The delay is in milliseconds: 2.5 seconds gives 2500, and zero or less gives 1.
    end(1, 0, null);
    controller.abort();
  }, Math.max(1, request.timeout * 1000));
  fetches[key] = function() {
    // A cancel sets `ended` without reporting, so the C++ side must finish the exchange itself.
    ended = true;
    clearTimeout(timer);
    delete fetches[key];
    controller.abort();
  };
  var init = {
    method : request.method,
    headers : request.headers,
    redirect : "manual",
    credentials : "omit",
    cache : "no-store",
    referrerPolicy : "no-referrer",
    signal : controller.signal
  };
  if (request.method !== "GET") init.body = request.body;
  fetch(request.url, init)
      .then(function(response) {
        // Under "manual" the browser hides a redirect behind an opaque response with status 0, so
        // the type is tested as well as the status.
        if (response.type === "opaqueredirect" || (response.status >= 300 && response.status < 400)) {
          controller.abort();
          return end(3, response.status, null);
        }
        var chunks = [], total = 0;
        var reader = response.body ? response.body.getReader() : null;
        function join() {
          var all = new Uint8Array(total), at = 0;
          chunks.forEach(function(c) {
            all.set(c, at);
            at += c.length;
          });
          return all;
        }
        if (!reader) return end(0, response.status, new Uint8Array(0));
        function pump() {
          return reader.read().then(function(part) {
            if (ended) return;
            if (part.done) return end(0, response.status, join());
            total += part.value.length;
            // Counted before the chunk is kept. With a limit of 1000, chunks of 600 and 400 pass,
            // and one more byte ends the fetch as too large.
            if (total > request.max_body) {
              controller.abort();
              return end(4, response.status, null);
            }
            chunks.push(part.value);
            return pump();
          });
        }
        return pump();
      })
      .catch(function() { end(2, 0, null); });
});

EM_JS(void, velmor_fetch_cancel, (FetchHttpClient * client, int id), {
  var fetches = Module.velmorFetches || {};
  var cancel = fetches[client + ":" + id];
  if (cancel) cancel();
});

const char* method_name(HttpMethod method) {
  switch (method) {
    case HttpMethod::POST:
      return "POST";
    case HttpMethod::PATCH:
      return "PATCH";
    case HttpMethod::PUT:
      return "PUT";
    default:
      return "GET";
  }
}

bool acceptable_url(std::string_view url) {
  size_t rest = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (rest == 0 || rest >= url.size()) return false;
  char first = url[rest];
  return first != '/' && first != '?' && first != '#' && first != '@' &&
         url.find_first_of(std::string_view(" \r\n\t\0", 5)) == std::string_view::npos;
}

// A header goes out as "name: value"; a line break or NUL in it is refused, never sent.
bool sound_headers(const std::vector<std::pair<std::string, std::string>>& headers) {
  for (const auto& [name, value] : headers) {
    // Names may not hold a colon, space or tab either; values may.
    if (name.empty() ||
        name.find_first_of(std::string_view(":\r\n\0 \t", 6)) != std::string::npos ||
        value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Called from the script, so it keeps its C name and is exported although no C++ code calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void velmor_fetch_done(FetchHttpClient* client, int id, int result,
                                                       int status, const char* body, int size) {
  if (!live_clients().count(client)) return;
  HttpResponse response;
  response.status = status;
  switch (result) {
    case DONE:
      response.result = HttpResult::COMPLETED;
      if (body && size > 0) response.body.assign(body, static_cast<size_t>(size));
      break;
    case TIMED_OUT:
      response.result = HttpResult::TIMED_OUT;
      break;
    case REDIRECTED:
      response.result = HttpResult::REDIRECTED;
      break;
    case TOO_LARGE:
      response.result = HttpResult::BODY_TOO_LARGE;
      break;
    default:
      // The page cannot tell a refused connection from a failed TLS handshake or a page policy.
      response.result = HttpResult::CONNECT_FAILED;
      break;
  }
  client->finish(id, std::move(response));
}

FetchHttpClient::FetchHttpClient() { live_clients().insert(this); }

FetchHttpClient::~FetchHttpClient() {
  // Leaves the set first, so no answer can reach a client being destroyed. The map is then moved
  // out, so anything finish() sets off can't disturb the loop.
  live_clients().erase(this);
  auto exchanges = std::move(_exchanges);
  for (auto& [id, exchange] : exchanges) {
    velmor_fetch_cancel(this, id);
    exchange->finish({HttpResult::CANCELLED, 0, {}});
  }
}

std::shared_ptr<HttpExchange> FetchHttpClient::start(HttpRequest request) {
  // A null result means nothing was started and no id was used.
  if (!acceptable_url(request.url) || !sound_headers(request.headers)) return nullptr;
  const int id = ++_last_id;
  Json headers = Json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  Json description = {{"method", method_name(request.method)},
                      {"url", request.url},
                      {"headers", headers},
                      {"body", request.body},
                      {"timeout", request.timeout_seconds},
                      {"max_body", request.max_body_bytes}};
  auto exchange = std::make_shared<HttpExchange>();
  exchange->set_canceller([this, id] {
    velmor_fetch_cancel(this, id);
    _exchanges.erase(id);
  });
  // Recorded before the fetch starts, so that finish() can find it.
  _exchanges[id] = exchange;
  velmor_fetch_start(this, id, description.dump().c_str());
  return exchange;
}

void FetchHttpClient::finish(int id, HttpResponse response) {
  auto it = _exchanges.find(id);
  if (it == _exchanges.end()) return;
  // This copy keeps the exchange alive once its entry is gone. The entry goes first, so code run
  // by the exchange's finish() finds the map already up to date.
  std::shared_ptr<HttpExchange> exchange = it->second;
  _exchanges.erase(it);
  exchange->finish(std::move(response));
}

}  // namespace velmor
