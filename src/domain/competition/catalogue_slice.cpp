#include "domain/competition/catalogue_slice.h"

#include <vector>

namespace velmor {

namespace {

// A SAX reader over the catalogue that builds only the parts a proof reads. Depth counts open
// containers, as the full reader's does.
class SliceReader {
 public:
  SliceReader(std::string_view map_id, int max_depth) : _map_id(map_id), _max_depth(max_depth) {}

  bool too_deep() const { return _too_deep; }
  bool needs_whole() const { return _needs_whole; }
  CatalogueSlice& slice() { return _slice; }

  bool null() { return value(Json(nullptr)); }
  bool boolean(bool v) { return value(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return value(Json(v)); }
  bool string(Json::string_t& v) {
    // The id of a level entry decides whether the rest of it is built.
    if (_watch_id && _depth == 3) {
      _watch_id = false;
      if (_building && v != _map_id) drop_entry();
    }
    return value(Json(std::move(v)));
  }
  bool binary(Json::binary_t& v) { return value(Json::binary(std::move(v))); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(Json::string_t& k) {
    _watch_id = false;
    if (_depth == 1) {
      _top_key = k;
      if (k == "levels") {
        // A repeated key keeps its last value, as the full reader does.
        _slice.has_levels = true;
        _slice.levels_array = false;
        _slice.catalog["levels"] = nullptr;
      }
    } else if (_depth == 3 && in_levels() && k == "id") {
      // An entry whose id was already read and found to be another map's cannot be told apart
      // from one whose later id is the map's without building it: only the whole file can.
      if (_entry_ids > 0 && !_building) _needs_whole = true;
      ++_entry_ids;
      _watch_id = true;
    }
    if (_building) _member = &(*_stack.back())[k];
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  bool in_levels() const { return _top_key == "levels" && _slice.levels_array; }

  // A value at the current place: kept when something is being built there.
  bool value(Json v) {
    if (_depth == 0) {
      _slice.catalog = nullptr;
      return true;
    }
    if (_depth == 1 && _top_key == "exclusive_mode_maps") {
      _slice.catalog["exclusive_mode_maps"] = std::move(v);
      return true;
    }
    if (_building) place(std::move(v));
    return true;
  }

  Json* place(Json v) {
    Json& parent = *_stack.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    *_member = std::move(v);
    return _member;
  }

  bool open(Json container) {
    if (_depth >= _max_depth) {
      _too_deep = true;
      return false;
    }
    ++_depth;
    if (_depth == 1) {
      _slice.object = container.is_object();
      _slice.catalog = _slice.object ? Json::object() : Json();
      return true;
    }
    if (_building) {
      _stack.push_back(place(std::move(container)));
      return true;
    }
    if (_depth == 2 && _top_key == "exclusive_mode_maps") {
      _slice.catalog["exclusive_mode_maps"] = std::move(container);
      _stack.push_back(&_slice.catalog["exclusive_mode_maps"]);
      _building = true;
      _build_depth = 2;
      return true;
    }
    if (_depth == 2 && _top_key == "levels") {
      _slice.levels_array = container.is_array();
      _slice.catalog["levels"] = _slice.levels_array ? Json::array() : Json();
      return true;
    }
    if (_depth == 3 && in_levels() && container.is_object()) {
      // A level entry: built until its id shows whose it is.
      _entry = std::move(container);
      _stack.push_back(&_entry);
      _building = true;
      _build_depth = 3;
      _entry_ids = 0;
    }
    return true;
  }

  bool close() {
    if (_building) {
      _stack.pop_back();
      if (_depth == _build_depth) {
        _building = false;
        if (_build_depth == 3) {
          // Kept when its last id is the map's, as the full reader would have it.
          auto id = _entry.find("id");
          if (id != _entry.end() && id->is_string() && *id == _map_id) {
            _slice.catalog["levels"].push_back(std::move(_entry));
          }
          _entry = Json();
        }
      }
    }
    if (_depth == 3) _entry_ids = 0;
    --_depth;
    return true;
  }

  void drop_entry() {
    _building = false;
    _stack.clear();
    _entry = Json();
  }

  std::string_view _map_id;
  int _max_depth;
  int _depth = 0;
  bool _too_deep = false;
  bool _needs_whole = false;
  std::string _top_key;
  CatalogueSlice _slice;
  // What is being built: the exclusive lists or one level entry.
  bool _building = false;
  int _build_depth = 0;
  std::vector<Json*> _stack;
  Json* _member = nullptr;
  Json _entry;
  bool _watch_id = false;
  int _entry_ids = 0;  // "id" keys seen in the current entry
};

}  // namespace

std::optional<CatalogueSlice> read_catalogue_slice(std::string_view text, std::string_view map_id,
                                                   const json::ParseLimits& limits,
                                                   bool* needs_whole) {
  if (needs_whole) *needs_whole = false;
  // The full reader's own refusals, first.
  if (text.size() > limits.max_bytes) return std::nullopt;
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  SliceReader reader(map_id, limits.max_depth);
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json,
                                      /*strict=*/true);
  if (reader.too_deep() || !parsed) return std::nullopt;
  if (reader.needs_whole()) {
    if (needs_whole) *needs_whole = true;
    return std::nullopt;
  }
  return std::move(reader.slice());
}

}  // namespace velmor
