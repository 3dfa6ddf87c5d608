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

// The longest bearer token taken from a sign-in reply; the game server's own are 43 characters.
constexpr size_t MAX_BEARER_TOKEN = 1024;

// True when text has the bearer-token form of RFC 6750 (b64token: ASCII letters, digits, "-",
// ".", "_", "~", "+" and "/", then any "=" padding) and 1 to MAX_BEARER_TOKEN bytes, so a token
// can go into an Authorization header as it is: nothing in it can end the header or the request.
bool is_bearer_token(std::string_view text);

// A JSON number that is an integer from 0 up to but excluding 2^53, written with or without a
// zero fraction ("3.0" counts as 3); nothing for anything else.
std::optional<int64_t> whole_number(const Json& value);

}  // namespace velmor
