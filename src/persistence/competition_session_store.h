#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// Keeps at most one signed-in session per game server, so a sign-in can be resumed for seven
// days without asking again. Stateless: every operation reads or writes the stored record.
// Errors are silent: an unreadable record counts as none, a failed write keeps the old one.
//
// The record {"token", "player", "nickname", "expires", "atelier_blocked"} holds a bearer
// token, so its file is written owner-only (0600) and nothing of it is ever logged.
class SessionStore {
 public:
  static constexpr int64_t TTL = 604800;  // seconds: seven days
  static constexpr size_t MAX_STORED = 2048;
  static constexpr size_t MAX_NICKNAME = 96;  // code points
  static constexpr size_t TOKEN_LENGTH = 43;
  static constexpr size_t PLAYER_ID_LENGTH = 24;
  static constexpr std::string_view FILE_PREFIX = "online_session_v1_";
  static constexpr std::string_view PAGE_KEY_PREFIX = "velmor.session.v1.";

  // The web build keeps the record in the page's lasting storage instead of a file; the web
  // shell hands its bridge over at start-up. Errors read as absent and writes may fail silently.
  class PageStorage {
   public:
    virtual ~PageStorage() = default;
    virtual std::optional<std::string> get_item(const std::string& key) = 0;
    virtual void set_item(const std::string& key, const std::string& value) = 0;
    virtual void remove_item(const std::string& key) = 0;
  };
  // Null (the default) stores records as files in the user data folder.
  static void use_page_storage(PageStorage* storage);

  // The stored record of this address, valid and unexpired at `now` (Unix seconds), with
  // "expires" a whole number and "atelier_blocked" a bool; or an empty record. A record that
  // parses but fails a check (an expiry more than TTL ahead included) is removed.
  static Json load_saved(std::string_view address, int64_t now);
  // A fresh record expiring at now + TTL, unless the address is empty or the token or the
  // profile's "id" has the wrong form.
  static void save(std::string_view address, std::string_view token, const Json& profile,
                   int64_t now);
  // Rewrites the atelier flag of the stored record when it holds `token` and the flag differs.
  static void remember_atelier_block(std::string_view address, std::string_view token, bool blocked,
                                     int64_t now);
  // Removes the record when no token is expected or the stored one holds `expected_token`.
  static void clear(std::string_view address, std::string_view expected_token = {});

  // 43 characters of ASCII letters, digits, "_" and "-".
  static bool valid_token(std::string_view token);
  // 24 characters of the same alphabet.
  static bool valid_player_id(std::string_view id);
  // "online_session_v1_" + SHA-256 of the address + ".json" in the user data folder.
  static std::filesystem::path file_path(std::string_view address);
  static std::string page_key(std::string_view address);

 private:
  static std::optional<Json> read_record(std::string_view address);
  static void write_record(std::string_view address, const Json& record);
  static void remove_record(std::string_view address);
};

}  // namespace velmor
