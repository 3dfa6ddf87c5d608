#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

using Json = nlohmann::json;

// Typed readers over records that may come from outside: a missing key or a value of the wrong
// type yields the default; they never throw. Integers accept a real with no fraction ("3.0"
// counts as 3); reals accept integers.
namespace json {

int64_t get_int(const Json& object, std::string_view key, int64_t fallback = 0);
double get_real(const Json& object, std::string_view key, double fallback = 0.0);
std::string get_text(const Json& object, std::string_view key, std::string_view fallback = {});
bool get_bool(const Json& object, std::string_view key, bool fallback = false);
// The array or object at key, or an empty one.
const Json& get_array(const Json& object, std::string_view key);
const Json& get_object(const Json& object, std::string_view key);

// The same conversions for a value already in hand.
std::optional<int64_t> as_int(const Json& value);
std::optional<double> as_real(const Json& value);
int64_t to_int(const Json& value, int64_t fallback = 0);
double to_real(const Json& value, double fallback = 0.0);
std::string to_text(const Json& value, std::string_view fallback = {});
bool to_bool(const Json& value, bool fallback = false);

struct ParseLimits {
  size_t max_bytes = 16u << 20;
  int max_depth = 64;
  // A key twice in one object normally keeps its last value; with this set, such a text is
  // refused (for documents that another reader, which may keep the first value, reads too).
  bool refuse_repeated_keys = false;
};

// Parses text that holds exactly one JSON document, with nothing but white space around it,
// refusing input larger than the byte cap or nested deeper than the depth limit. Takes time
// linear in the size of the text. On failure returns nullopt and, when error is given, a short
// English reason.
std::optional<Json> parse(std::string_view text, const ParseLimits& limits = {},
                          std::string* error = nullptr);

// Compact, keys sorted (nlohmann keeps object keys sorted).
std::string write_compact(const Json& value);
// Tab-indented, keys sorted, as the level catalogue and save files are written.
std::string write_pretty(const Json& value);

}  // namespace json
}  // namespace velmor
