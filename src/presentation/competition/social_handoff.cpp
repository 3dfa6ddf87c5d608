/*
 * Runs one sign-in attempt at a time through either the hosting page or a local listener, chosen
 * by whether a page was supplied. Preparing stores the provider that later steps check against, so
 * it must come before opening the browser or polling. On the listener path a poll accepts one
 * connection, gathers its bytes over several calls and answers once the blank line after the
 * headers has arrived. Text from both paths goes through the same filter before the caller gets
 * it. Closing may be repeated, and the destructor does it too.
 */
#include "presentation/competition/social_handoff.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "engine/core/secure_random.h"
#include "engine/net/loopback_listener.h"
#include "persistence/online_words.h"

namespace velmor {
namespace {

int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The first byte is the low one: bytes 0x34, 0x12 give 0x1234.
uint16_t system_random16() {
  std::vector<uint8_t> bytes = random_bytes(2);
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Changes only A to Z, so the outcome does not depend on the process locale and UTF-8 bytes pass
// unchanged.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Runs of separators yield no empty pieces: "a  b" split at a space gives "a" and "b". The pieces
// are views into the text, so they must not outlive it.
std::vector<std::string_view> split_nonempty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// The pointer refers to the static table and needs no freeing; null means the provider is unknown,
// which callers use as the test for support.
const std::string_view* host_of(std::string_view provider) {
  for (const auto& entry : SocialHandoff::HOSTS) {
    if (entry.provider == provider) return &entry.host;
  }
  return nullptr;
}

}  // namespace

const std::array<SocialHandoff::ProviderHost, 4> SocialHandoff::HOSTS = {{
    {"google", "accounts.google.com"},
    {"apple", "appleid.apple.com"},
    {"facebook", "www.facebook.com"},
    {"tiktok", "www.tiktok.com"},
}};

SocialHandoff::SocialHandoff() : SocialHandoff(Services()) {}

// Only the clock and the random source get defaults. An empty open_url stays empty and makes
// open_browser return false on the listener path. The page is a raw pointer that the destructor
// still uses through close, so it must outlive this object.
SocialHandoff::SocialHandoff(Services services) : _services(std::move(services)) {
  if (!_services.clock_ms) _services.clock_ms = steady_ms;
  if (!_services.random16) _services.random16 = system_random16;
}

SocialHandoff::~SocialHandoff() { close(); }

uint16_t SocialHandoff::port() const {
  return _listener && _listener->listening() ? _listener->port() : 0;
}

Json SocialHandoff::prepare(const std::string& provider, bool manual_code) {
  // The previous attempt's connection and listener go first, so a repeated prepare cannot read a
  // reply meant for the earlier one.
  drop_connection();
  _listener.reset();
  _provider = provider;
  if (provider == "google" && manual_code) {
    if (_services.page) _services.page->prepare();
    return Json::object();
  }
  if (_services.page) {
    _services.page->prepare();
    return Json{{"handoff", "web"}};
  }
  // 65536 is exactly four times PORT_COUNT, so the remainder favours no port. Offsets run from 0
  // to 16383; 20000, for example, gives 3616.
  uint32_t offset = _services.random16() % PORT_COUNT;
  _listener = std::make_unique<LoopbackListener>();
  uint16_t port = _listener->listen_first_free(FIRST_PORT, PORT_COUNT, offset, PORT_TRIES);
  // Port 0 means no port could be had. Without a listener take_proof returns "" on each poll, and
  // the empty payload tells the caller there is no loopback.
  if (port == 0) {
    _listener.reset();
    return Json::object();
  }
  return Json{{"handoff", "loopback"}, {"port", port}};
}

bool SocialHandoff::open_browser(const std::string& url) {
  const std::string_view* host = host_of(_provider);
  if (!host) return false;
  // The closing slash ends the host name: without it, a longer host that merely begins with
  // "accounts.google.com" would match too. The comparison is case-sensitive and must succeed at
  // position 0.
  std::string prefix = "https://" + std::string(*host) + "/";
  if (url.rfind(prefix, 0) != 0) return false;
  if (_services.page) return _services.page->open(url);
  return _services.open_url && _services.open_url(url);
}

// A proof passes whatever the provider, while an error code must be exactly provider, underscore
// and a known word. For "google_cancelled" the lengths are 6 + 1 + 9 = 16, so extra text at either
// end fails the size test before the parts are compared.
std::string SocialHandoff::filter_result(std::string_view candidate, std::string_view provider) {
  if (is_url_safe_word(candidate, PROOF_LENGTH)) return std::string(candidate);
  if (provider.empty() || !host_of(provider)) return {};
  for (std::string_view word : ERROR_WORDS) {
    if (candidate.size() == provider.size() + 1 + word.size() &&
        candidate.substr(0, provider.size()) == provider && candidate[provider.size()] == '_' &&
        candidate.substr(provider.size() + 1) == word) {
      return std::string(candidate);
    }
  }
  return {};
}

std::string SocialHandoff::reply_bytes(std::string_view result) {
  std::string body;
  if (!result.empty()) {
    std::string_view message =
        is_url_safe_word(result, PROOF_LENGTH) ? PROOF_MESSAGE : ERROR_MESSAGE;
    body =
        "<!doctype html><meta charset=utf-8><meta name=viewport "
        "content='width=device-width,initial-scale=1'><title>Velmor</title><p>" +
        std::string(message) + "</p>";
  }
  std::string head = result.empty() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
  // Content-Length counts bytes, not characters; body.size() is right here because the messages
  // hold UTF-8 letters of more than one byte. The 404 has an empty body and sends 0.
  head +=
      "Content-Type: text/html; charset=utf-8\r\n"
      "Cache-Control: no-store\r\n"
      "Referrer-Policy: no-referrer\r\n"
      "Connection: close\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n";
  return head + body;
}

std::string SocialHandoff::take_proof() {
  if (_services.page) {
    std::optional<std::string> text = _services.page->take(_provider);
    return text ? filter_result(*text, _provider) : std::string();
  }
  if (!_listener) return {};
  if (!_connection) {
    _connection = _listener->accept();
    if (!_connection) return {};
    _buffer.clear();
    // The deadline is set once on accept and covers the whole request. Bytes that trickle in do
    // not extend it, so a slow connection holds up the next one for a limited time.
    _deadline_ms = _services.clock_ms() + READ_TIMEOUT_MS;
  }
  return read_connection();
}

std::string SocialHandoff::read_connection() {
  // Silent, gone or too large: closed without an answer; the listener waits for the next one.
  if (!_connection->connected() || _services.clock_ms() > _deadline_ms) {
    drop_connection();
    return {};
  }
  size_t available = _connection->available();
  // Checked before reading, so the buffer never exceeds MAX_REQUEST: with 16000 bytes held and 400
  // waiting, the sum of 16400 is over 16384 and the connection is dropped.
  if (available + _buffer.size() > MAX_REQUEST) {
    drop_connection();
    return {};
  }
  _buffer += _connection->read_available(available);
  // The whole buffer is searched each time because the four-byte end mark may be split between two
  // reads.
  size_t end = _buffer.find("\r\n\r\n");
  if (end == std::string::npos) return {};
  return answer(_buffer);
}

// The head is the member buffer itself, and the line, the parts and the query are views into it.
// The result is therefore an owned string, and dropping the connection, which clears that buffer,
// must come last.
std::string SocialHandoff::answer(const std::string& head) {
  std::string result;
  std::string_view line = std::string_view(head).substr(0, head.find("\r\n"));
  std::vector<std::string_view> parts = split_nonempty(line, ' ');
  std::string host_header =
      "\r\nhost: 127.0.0.1:" + std::to_string(_listener ? _listener->port() : 0) + "\r\n";
  std::string prefix = std::string(RETURN_PATH) + "?";
  if (parts.size() == 3 && parts[0] == "GET" && parts[1].rfind(prefix, 0) == 0 &&
      ascii_lower(head).find(host_header) != std::string::npos) {
    std::map<std::string_view, std::string_view> query;
    for (std::string_view piece : split_nonempty(parts[1].substr(prefix.size()), '&')) {
      size_t equals = piece.find('=');
      if (equals == std::string_view::npos) continue;
      // Values are taken as they stand: nothing is percent-decoded.
      query[piece.substr(0, equals)] = piece.substr(equals + 1);
    }
    auto provider = query.find("provider");
    if (provider != query.end() && provider->second == _provider) {
      auto proof = query.find("proof");
      auto error = query.find("error");
      // A proof parameter takes precedence even when it is malformed:
      // "proof=abc&error=google_cancelled" yields "abc", which the filter rejects, so the browser
      // gets the 404.
      std::string_view candidate = proof != query.end()   ? proof->second
                                   : error != query.end() ? error->second
                                                          : std::string_view();
      result = filter_result(candidate, _provider);
    }
  }
  _connection->write_all(reply_bytes(result));
  drop_connection();
  return result;
}

// Works with no connection open. The buffer is cleared along with it so that bytes of one request
// never run into the next.
void SocialHandoff::drop_connection() {
  if (_connection) _connection->close();
  _connection.reset();
  _buffer.clear();
}

void SocialHandoff::close() {
  drop_connection();
  if (_listener) _listener->close();
  _listener.reset();
  if (_services.page) _services.page->clear();
}

}  // namespace velmor
