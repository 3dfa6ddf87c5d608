/*
 * Renders a verdict as one marked text line, first turning whole-valued reals anywhere in it into
 * integers, and tells whether a verdict counts as passed.
 */
#include "domain/competition/verdict_line.h"

#include <cmath>

namespace velmor {
namespace {

// Verdict numbers are counts and scores; a real that holds a whole value is written as one.
Json with_integers(const Json& value) {
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Below 9.0e15, which is under 2^53, a double holds each whole number exactly and the cast
    // cannot overflow. So 120.0 becomes 120, while 0.5, NaN and infinities stay as they are.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
      return static_cast<int64_t>(d);
    }
    return value;
  }
  if (value.is_array()) {
    Json copy = Json::array();
    for (const Json& item : value) copy.push_back(with_integers(item));
    return copy;
  }
  if (value.is_object()) {
    Json copy = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) copy[it.key()] = with_integers(*it);
    return copy;
  }
  return value;
}

}  // namespace

std::string VerdictLine::encode(const Json& verdict) {
  std::string line(MARKER);
  line += json::write_compact(with_integers(verdict));
  line += '\n';
  return line;
}

bool VerdictLine::ok(const Json& verdict) {
  if (!verdict.is_object()) return false;
  auto it = verdict.find("ok");
  return it != verdict.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace velmor
