#pragma once
#include <cstdint>
#include <string>

#include "engine/core/signal.h"

namespace velmor {

// Android's native Google sign-in, offered by the platform's plug-in: it asks the device for a
// Google account and hands back an id token bound to the server's nonce. Only Android builds that
// carry the plug-in have one; everywhere else platform_google_sign_in() gives null and the game
// signs in through the browser instead.
class GoogleSignIn {
 public:
  virtual ~GoogleSignIn() = default;

  // Starts a sign-in for `nonce`; the answer comes back through credential_result with the same
  // serial. The server client id is the server's own Google client, passed on unchanged.
  virtual void request_google(int64_t serial, const std::string& server_client_id,
                              const std::string& nonce) = 0;
  // Abandons a running request (no answer is expected afterwards).
  virtual void cancel_google() = 0;
  // Forgets the Google account chosen on the device (at sign-out).
  virtual void clear_google_state() = 0;

  // (serial, status, id token): status "ok" with a token, "cancelled" when the player dismissed
  // the dialog, anything else a failure. Delivered on the main thread.
  Signal<int64_t, const std::string&, const std::string&> credential_result;
};

// The plug-in of the build the game runs on, or null.
GoogleSignIn* platform_google_sign_in();

}  // namespace velmor
