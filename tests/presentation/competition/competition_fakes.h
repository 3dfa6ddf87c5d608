#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/google_sign_in.h"
#include "presentation/competition/competition.h"

namespace velmor::testing {

// What the controller told its screen, in order.
struct ScreenLog {
  struct Presented {
    std::string section;
    Json values;
    bool has_level_names = false;
  };
  std::vector<Presented> presented;
  std::vector<std::string> email_notices;
  std::vector<std::string> account_notices;  // "dialog|title|message"
  int screens_made = 0;
  int screens_hidden = 0;

  const Presented& last() const { return presented.back(); }
  Json last_values() const { return presented.empty() ? Json() : presented.back().values; }
};

// A screen that records every call into a log that outlives it, and lets a test act as the
// player (act emits the screen's action as a page would).
class RecordingScreen : public CompetitionScreenApi {
 public:
  explicit RecordingScreen(ScreenLog& log) : _log(log) { ++_log.screens_made; }
  void present(const std::string& section, const CompetitionSnapshot& snapshot) override {
    _log.presented.push_back(
        {section, snapshot.values, static_cast<bool>(snapshot.level_name_provider)});
  }
  void show_email_code_notice(const std::string& key) override {
    _log.email_notices.push_back(key);
  }
  void show_account_notice(const std::string& dialog, const std::string& title,
                           const std::string& message) override {
    _log.account_notices.push_back(dialog + "|" + title + "|" + message);
  }
  void hide() override { ++_log.screens_hidden; }
  void act(const std::string& kind, const Json& payload = Json::object()) {
    action.emit(kind, payload);
  }

 private:
  ScreenLog& _log;
};

// Installs a recording screen factory on the controller.
inline void record_screens(Competition& competition, ScreenLog& log) {
  competition.screen_factory = [&log] { return std::make_unique<RecordingScreen>(log); };
}

// The native Google plug-in as a test drives it: it records the calls and answers when told.
class FakeGoogleSignIn : public GoogleSignIn {
 public:
  struct Request {
    int64_t serial;
    std::string client_id;
    std::string nonce;
  };
  std::vector<Request> requests;
  int cancels = 0;
  int clears = 0;

  void request_google(int64_t serial, const std::string& client_id,
                      const std::string& nonce) override {
    requests.push_back({serial, client_id, nonce});
  }
  void cancel_google() override { ++cancels; }
  void clear_google_state() override { ++clears; }

  // The player picked an account, dismissed the dialog, or the device failed.
  void answer(const std::string& id_token) { reply("ok", id_token); }
  void dismiss() { reply("cancelled", ""); }
  void fail(const std::string& status = "error") { reply(status, ""); }
  void reply(const std::string& status, const std::string& id_token) {
    credential_result.emit(requests.back().serial, status, id_token);
  }
};

// Every key a snapshot of the section carries.
inline std::set<std::string> keys_of(const Json& values) {
  std::set<std::string> out;
  for (const auto& [key, value] : values.items()) out.insert(key);
  return out;
}

}  // namespace velmor::testing
