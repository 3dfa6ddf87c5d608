#include "engine/core/json_util.h"

#include <limits>
#include <utility>
#include <vector>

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

namespace {

// Builds the document from the parser's events and refuses a nesting deeper than the limit as
// soon as it opens. The work is linear in the input: the library's own filtering parser scans a
// container's elements again each time one of them ends, which makes a long list of small
// objects quadratic.
class LimitedBuilder {
 public:
  LimitedBuilder(Json& root, int max_depth, bool refuse_repeated_keys)
      : _root(root), _max_depth(max_depth), _refuse_repeated_keys(refuse_repeated_keys) {}

  bool too_deep() const { return _too_deep; }
  bool repeated_key() const { return _repeated_key; }

  bool null() { return value(nullptr); }
  bool boolean(bool v) { return value(v); }
  bool number_integer(Json::number_integer_t v) { return value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return value(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return value(v); }
  bool string(Json::string_t& v) { return value(std::move(v)); }
  bool binary(Json::binary_t& v) { return value(Json::binary(std::move(v))); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(Json::string_t& k) {
    Json& object = *_stack.back();
    if (_refuse_repeated_keys && object.contains(k)) {
      _repeated_key = true;
      return false;
    }
    // Otherwise a repeated key keeps its last value, as the library's own parser does.
    _member = &object[k];
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  template <typename Value>
  Json* place(Value&& v) {
    if (_stack.empty()) {
      _root = Json(std::forward<Value>(v));
      return &_root;
    }
    Json& parent = *_stack.back();
    if (parent.is_array()) {
      parent.emplace_back(std::forward<Value>(v));
      return &parent.back();
    }
    *_member = Json(std::forward<Value>(v));
    return _member;
  }

  template <typename Value>
  bool value(Value&& v) {
    place(std::forward<Value>(v));
    return true;
  }

  bool open(Json container) {
    if (static_cast<int>(_stack.size()) >= _max_depth) {
      _too_deep = true;
      return false;
    }
    _stack.push_back(place(std::move(container)));
    return true;
  }

  bool close() {
    _stack.pop_back();
    return true;
  }

  Json& _root;
  const int _max_depth;
  const bool _refuse_repeated_keys;
  std::vector<Json*> _stack;  // the open containers, outermost first
  Json* _member = nullptr;    // where the value after the last key goes
  bool _too_deep = false;
  bool _repeated_key = false;
};

}  // namespace

std::optional<Json> parse(std::string_view text, const ParseLimits& limits, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Json> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.size() > limits.max_bytes) return fail("input larger than the byte limit");
  // JSON text never holds a NUL byte (inside strings it must be escaped), but the library's
  // reader takes one for the end of the input: whatever followed it would go unseen.
  if (text.find('\0') != std::string_view::npos) return fail("malformed JSON");
  Json result;
  LimitedBuilder builder(result, limits.max_depth, limits.refuse_repeated_keys);
  // Strict: one document, with nothing but white space after it.
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder,
                                      Json::input_format_t::json, /*strict=*/true);
  if (builder.too_deep()) return fail("input nested deeper than the limit");
  if (builder.repeated_key()) return fail("a key repeated in one object");
  if (!parsed) return fail("malformed JSON");
  return result;
}

std::string write_compact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string write_pretty(const Json& value) {
  return value.dump(1, '\t', false, Json::error_handler_t::replace);
}

}  // namespace velmor::json
