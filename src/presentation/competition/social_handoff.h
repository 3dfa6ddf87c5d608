#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

class LoopbackListener;
class LoopbackConnection;

// Carries the result of a sign-in through an outside provider (done in the system's browser)
// back into the game: on desktop a small HTTP listener on 127.0.0.1 receives the browser's final
// redirect GET /velmor-oauth?provider=...&proof=... (or &error=...); in the web build the
// hosting page hands the result over. Either way the game ends up with a sign-in proof (43
// base64url characters) or a provider error code ("<provider>_cancelled", ..._email_unverified,
// ..._unavailable, ..._identity_invalid), which the competition controller sends to the server.
//
// One object per attempt: prepare, send the start payload to the server, open_browser with the
// server's authorisation address, poll take_proof every frame, close when the attempt ends.
// Nothing blocks: each poll reads only the bytes that have arrived. The callback carries no
// nonce of the game's own: the server's protocol has none, and binding the proof to its ticket
// is the server's duty.
class SocialHandoff {
 public:
  static constexpr uint16_t FIRST_PORT = 49152;
  static constexpr uint32_t PORT_COUNT = 16384;  // ports 49152 to 65535
  static constexpr int PORT_TRIES = 24;
  static constexpr std::string_view RETURN_PATH = "/velmor-oauth";
  static constexpr size_t MAX_REQUEST = 16384;
  static constexpr int64_t READ_TIMEOUT_MS = 1200;
  static constexpr size_t PROOF_LENGTH = 43;

  struct ProviderHost {
    std::string_view provider;
    std::string_view host;  // the provider's own sign-in host
  };
  static const std::array<ProviderHost, 4> HOSTS;
  static constexpr std::array<std::string_view, 4> ERROR_WORDS = {
      "cancelled", "email_unverified", "unavailable", "identity_invalid"};

  static constexpr std::string_view PROOF_MESSAGE =
      "Autorização recebida. Volte ao Velmor para finalizar. / Authorization received. Return to "
      "Velmor to finish.";
  static constexpr std::string_view ERROR_MESSAGE =
      "A autorização não foi concluída. Volte ao Velmor para ver o motivo. / Authorization did "
      "not finish. Return to Velmor for details.";

  // The web page's four sign-in functions (web build). The bridge passes texts to the page as
  // JSON strings; a missing page function does nothing and returns nothing.
  class SignInPage {
   public:
    virtual ~SignInPage() = default;
    virtual void prepare() = 0;                     // velmorOAuthPrepare()
    virtual bool open(const std::string& url) = 0;  // velmorOAuthOpen(url)
    virtual std::optional<std::string> take(const std::string& provider) = 0;  // text, if any
    virtual void clear() = 0;                                                  // velmorOAuthClear()
  };

  struct Services {
    // The system's URL opener (desktop); true when it opened the address.
    std::function<bool(const std::string&)> open_url;
    // Set in the web build: the page does the hand-off instead of a listener.
    SignInPage* page = nullptr;
    // Monotonic milliseconds (default: the steady clock).
    std::function<int64_t()> clock_ms;
    // Two bytes of the cryptographic source as a little-endian number (default: the system's).
    std::function<uint16_t()> random16;
  };

  SocialHandoff();
  explicit SocialHandoff(Services services);
  ~SocialHandoff();
  SocialHandoff(const SocialHandoff&) = delete;
  SocialHandoff& operator=(const SocialHandoff&) = delete;

  // Remembers the provider and opens the listener (or prepares the page). The start payload:
  // {"handoff": "loopback", "port": N}, {"handoff": "web"}, or {} for Google's typed code or
  // when none of the 24 ports tried could be had.
  Json prepare(const std::string& provider, bool manual_code = false);
  // Opens the authorisation address, only an https address on the remembered provider's own
  // host followed by "/".
  bool open_browser(const std::string& url);
  // A proof, a provider error code, or "" while nothing usable has arrived. A request that is
  // not a valid callback gets a 404 and the listener keeps waiting.
  std::string take_proof();
  // Drops the connection, stops listening, clears the page's state.
  void close();

  uint16_t port() const;
  const std::string& provider() const { return _provider; }

  // What passes: a proof-shaped text, or an error code of `provider`; else "".
  static std::string filter_result(std::string_view candidate, std::string_view provider);
  // The reply written for a callback with this result ("" gives the 404).
  static std::string reply_bytes(std::string_view result);

 private:
  std::string read_connection();
  std::string answer(const std::string& head);
  void drop_connection();

  Services _services;
  std::string _provider;
  std::unique_ptr<LoopbackListener> _listener;
  std::unique_ptr<LoopbackConnection> _connection;
  std::string _buffer;
  int64_t _deadline_ms = 0;
};

}  // namespace velmor
