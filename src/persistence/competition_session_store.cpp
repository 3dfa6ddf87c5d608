/*
 * Stores one session record per server address, either in the page storage set by use_page_storage
 * or in a file, with the address hashed into the key or file name. read_record, write_record and
 * remove_record hide that choice, and the public operations are built on them. load_saved checks a
 * record before returning it, and save refuses a token or player id that load_saved would reject.
 * For files, remember_atelier_block and clear hold the store lock from their read to their change.
 */
#include "persistence/competition_session_store.h"

#include <optional>
#include <system_error>

#include "engine/core/files.h"
#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"
#include "persistence/online_words.h"

namespace velmor {
namespace {

// Returns a reference so that use_page_storage can assign through it. The pointer is not owned or
// deleted here, so the object must outlive its use.
SessionStore::PageStorage*& page_storage() {
  static SessionStore::PageStorage* storage = nullptr;
  return storage;
}

}  // namespace

void SessionStore::use_page_storage(PageStorage* storage) { page_storage() = storage; }

bool SessionStore::valid_token(std::string_view token) {
  return is_url_safe_word(token, TOKEN_LENGTH);
}

bool SessionStore::valid_player_id(std::string_view id) {
  return is_url_safe_word(id, PLAYER_ID_LENGTH);
}

std::filesystem::path SessionStore::file_path(std::string_view address) {
  return files::user_data_dir() / (std::string(FILE_PREFIX) + sha256_hex(address) + ".json");
}

std::string SessionStore::page_key(std::string_view address) {
  return std::string(PAGE_KEY_PREFIX) + sha256_hex(address);
}

std::optional<Json> SessionStore::read_record(std::string_view address) {
  std::optional<std::string> text;
  if (PageStorage* storage = page_storage()) {
    text = storage->get_item(page_key(address));
  } else {
    text = files::read_text(file_path(address), MAX_STORED);
  }
  // Page storage takes no size limit, so the length is checked here for both sources before
  // parsing.
  if (!text || text->empty() || text->size() > MAX_STORED) return std::nullopt;
  auto parsed = json::parse(*text, {MAX_STORED, 8});
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

void SessionStore::write_record(std::string_view address, const Json& record) {
  std::string text = json::write_compact(record);
  if (PageStorage* storage = page_storage()) {
    storage->set_item(page_key(address), text);
    return;
  }
  // The record carries a bearer token: owner-only from the first byte.
  files::atomic_write_text(file_path(address), text, nullptr, files::FileAccess::OWNER_ONLY);
}

void SessionStore::remove_record(std::string_view address) {
  if (PageStorage* storage = page_storage()) {
    storage->remove_item(page_key(address));
    return;
  }
  // With an error_code, a failed removal is reported there instead of being thrown.
  std::error_code ec;
  std::filesystem::remove(file_path(address), ec);
}

Json SessionStore::load_saved(std::string_view address, int64_t now) {
  if (address.empty()) return Json::object();
  std::optional<Json> stored = read_record(address);
  // Text that is too long or does not parse also ends here, and is left in place rather than
  // removed.
  if (!stored) return Json::object();
  const Json& record = *stored;

  std::string token = json::get_text(record, "token");
  std::string player = json::get_text(record, "player");
  auto nickname = record.find("nickname");
  auto expires = record.find("expires");
  // The order matters: each iterator is compared with end() before it is dereferenced, and the
  // expiry below is read only once this whole chain has passed.
  bool valid = valid_token(token) && valid_player_id(player) && nickname != record.end() &&
               nickname->is_string() &&
               text::utf8_length(nickname->get_ref<const std::string&>()) <= MAX_NICKNAME &&
               expires != record.end() && expires->is_number();
  double expiry = valid ? expires->get<double>() : 0.0;
  // A record more than TTL ahead was not written by this store (or the clock went back).
  valid = valid && static_cast<double>(now) < expiry && expiry <= static_cast<double>(now + TTL);
  if (!valid) {
    remove_record(address);
    return Json::object();
  }
  auto blocked = record.find("atelier_blocked");
  // Builds a new object, so unknown keys of the stored record are dropped and a missing or
  // non-boolean flag becomes false.
  return Json{{"token", token},
              {"player", player},
              {"nickname", nickname->get<std::string>()},
              {"expires", static_cast<int64_t>(expiry)},
              {"atelier_blocked",
               blocked != record.end() && blocked->is_boolean() && blocked->get<bool>()}};
}

void SessionStore::save(std::string_view address, std::string_view token, const Json& profile,
                        int64_t now) {
  if (address.empty() || !valid_token(token)) return;
  std::string player = json::get_text(profile, "id");
  if (!valid_player_id(player)) return;
  const Json& access = json::get_object(profile, "access");
  // The name is cut to MAX_NICKNAME because load_saved discards a record with a longer one. The
  // flag is true only when the profile's "atelier" access reads "block".
  write_record(
      address,
      Json{{"token", std::string(token)},
           {"player", player},
           {"nickname", text::utf8_prefix(json::get_text(profile, "display_name"), MAX_NICKNAME)},
           {"expires", now + TTL},
           {"atelier_blocked", json::get_text(access, "atelier") == "block"}});
}

void SessionStore::remember_atelier_block(std::string_view address, std::string_view token,
                                          bool blocked, int64_t now) {
  // Read and written back under the folder's lock: a session another game process saved
  // meanwhile is never replaced by this one's.
  std::optional<files::StoreLock> lock;
  // The optional keeps the lock until the function returns, so it covers both the read and the
  // write.
  if (!page_storage() && !address.empty()) lock.emplace(file_path(address), false);
  Json record = load_saved(address, now);
  if (record.empty() || json::get_text(record, "token") != token ||
      json::get_bool(record, "atelier_blocked") == blocked) {
    return;
  }
  // The rest of the record goes back as loaded, "expires" included, so changing the flag does not
  // prolong the session.
  record["atelier_blocked"] = blocked;
  write_record(address, record);
}

void SessionStore::clear(std::string_view address, std::string_view expected_token) {
  if (address.empty()) return;
  // Under the folder's lock, the record compared is the one removed.
  std::optional<files::StoreLock> lock;
  if (!page_storage()) lock.emplace(file_path(address), false);
  if (!expected_token.empty()) {
    // A record that cannot be read does not count as a match, so it stays. Without an expected
    // token, removal happens without reading.
    std::optional<Json> stored = read_record(address);
    if (!stored || json::get_text(*stored, "token") != expected_token) return;
  }
  remove_record(address);
}

}  // namespace velmor
