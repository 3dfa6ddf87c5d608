/*
 * Checks the tip cards a level record carries and makes ids for new ones. valid() is the single
 * gate: cards() returns the level's list only after it passes, so callers get either a fully
 * checked list or an empty one. The helpers test one string or one member at a time and keep no
 * state.
 */
#include "domain/phase_tips.h"

#include <set>

#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"

namespace velmor {
namespace {

bool is_space_or_control(char32_t cp) {
  if (cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0)) return true;  // C0, space, DEL, C1, NBSP
  switch (cp) {
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// Blank: nothing left once white space and control characters are stripped from both ends,
// which is the same as holding nothing else.
bool is_blank(std::string_view s) {
  // An empty string visits no code point and stays blank, so valid() refuses empty titles and
  // texts as well.
  bool blank = true;
  text::for_each_code_point(s, [&](char32_t cp, size_t, size_t) {
    if (!is_space_or_control(cp)) blank = false;
  });
  return blank;
}

// Letters A-Z and a-z, digits and underscores, not starting with a digit.
bool is_identifier(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The pointer refers into card, so it holds only while card lives unchanged.
const std::string* text_at(const Json& card, const char* key) {
  auto it = card.find(key);
  if (it == card.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

}  // namespace

bool PhaseTips::valid(const Json& value) {
  if (!value.is_array() || value.size() > MAX_TIPS) return false;
  std::set<std::string> seen;
  for (const Json& card : value) {
    // Four members plus the four lookups below leave no room for an extra or misspelt key.
    if (!card.is_object() || card.size() != 4) return false;
    const std::string* id = text_at(card, "id");
    const std::string* asset = text_at(card, "asset");
    const std::string* title = text_at(card, "title");
    const std::string* body = text_at(card, "text");
    if (!id || !asset || !title || !body) return false;
    // Identifiers are plain ASCII, so the byte count equals the character count; the insert fails
    // on a repeated id.
    if (id->size() > MAX_ID || !is_identifier(*id) || !seen.insert(*id).second) return false;
    size_t asset_length = text::utf8_length(*asset);
    if (asset_length == 0 || asset_length > MAX_ASSET) return false;
    if (is_blank(*title) || text::utf8_length(*title) > MAX_TITLE) return false;
    if (is_blank(*body) || text::utf8_length(*body) > MAX_TEXT) return false;
  }
  return true;
}

Json PhaseTips::cards(const Json& level) {
  if (level.is_object()) {
    auto it = level.find(FIELD);
    if (it != level.end() && it->is_array() && valid(*it)) return *it;
  }
  return Json::array();
}

// Passes valid(): the prefix starts with a letter, and 4 + 24 = 28 characters stay under MAX_ID.
std::string PhaseTips::new_id() { return std::string(ID_PREFIX) + random_hex(ID_RANDOM_BYTES); }

}  // namespace velmor
