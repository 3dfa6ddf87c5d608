#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// Small text and number forms shared by the game server's client and the online stores.

// Strips white space and control characters (codes up to 32) from both ends.
std::string strip_edges(std::string_view text);

// True when text has exactly `length` bytes, each an ASCII letter, digit, "_" or "-": the form
// of bearer tokens, account ids and sign-in proofs.
bool is_url_safe_word(std::string_view text, size_t length);

// A JSON number that is an integer from 0 up to but excluding 2^53, written with or without a
// zero fraction ("3.0" counts as 3); nothing for anything else.
std::optional<int64_t> whole_number(const Json& value);

}  // namespace velmor
