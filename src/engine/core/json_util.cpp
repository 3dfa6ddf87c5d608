#include "engine/core/json_util.h"

#include <limits>

namespace velmor::json {
namespace {

const Json& empty_array() {
  static const Json value = Json::array();
  return value;
}

const Json& empty_object() {
  static const Json value = Json::object();
  return value;
}

const Json* find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end()) return nullptr;
  return &*it;
}

}  // namespace

std::optional<int64_t> as_int(const Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      uint64_t u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(u);
    }
    return value.get<int64_t>();
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!(d >= -9.2e18 && d <= 9.2e18)) return std::nullopt;
    auto i = static_cast<int64_t>(d);
    if (static_cast<double>(i) != d) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

std::optional<double> as_real(const Json& value) {
  if (value.is_number()) return value.get<double>();
  return std::nullopt;
}

int64_t to_int(const Json& value, int64_t fallback) { return as_int(value).value_or(fallback); }
double to_real(const Json& value, double fallback) { return as_real(value).value_or(fallback); }

std::string to_text(const Json& value, std::string_view fallback) {
  if (value.is_string()) return value.get<std::string>();
  return std::string(fallback);
}

bool to_bool(const Json& value, bool fallback) {
  if (value.is_boolean()) return value.get<bool>();
  return fallback;
}

int64_t get_int(const Json& object, std::string_view key, int64_t fallback) {
  const Json* v = find(object, key);
  return v ? to_int(*v, fallback) : fallback;
}

double get_real(const Json& object, std::string_view key, double fallback) {
  const Json* v = find(object, key);
  return v ? to_real(*v, fallback) : fallback;
}

std::string get_text(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* v = find(object, key);
  return v ? to_text(*v, fallback) : std::string(fallback);
}

bool get_bool(const Json& object, std::string_view key, bool fallback) {
  const Json* v = find(object, key);
  return v ? to_bool(*v, fallback) : fallback;
}

const Json& get_array(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v && v->is_array() ? *v : empty_array();
}

const Json& get_object(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v && v->is_object() ? *v : empty_object();
}

std::optional<Json> parse(std::string_view text, const ParseLimits& limits, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Json> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.size() > limits.max_bytes) return fail("input larger than the byte limit");
  bool too_deep = false;
  int depth = 0;
  Json::parser_callback_t cb = [&](int d, Json::parse_event_t event, Json&) {
    if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
      depth = d + 1;
      if (depth > limits.max_depth) too_deep = true;
    }
    return !too_deep;
  };
  Json result = Json::parse(text.begin(), text.end(), cb, /*allow_exceptions=*/false);
  if (too_deep) return fail("input nested deeper than the limit");
  if (result.is_discarded()) return fail("malformed JSON");
  return result;
}

std::string write_compact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string write_pretty(const Json& value) {
  return value.dump(1, '\t', false, Json::error_handler_t::replace);
}

}  // namespace velmor::json
