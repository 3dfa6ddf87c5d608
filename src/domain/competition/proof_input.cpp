/*
 * Reads proof text into JSON and judges its numbers. read_file passes its text to decode under the
 * same byte limit, and failures come back as JSON null, so a file holding just null looks the same
 * to the caller. whole does no range check, so integer_between must have accepted the value first.
 */
#include "domain/competition/proof_input.h"

#include <cmath>
#include <utility>

#include "engine/core/files.h"

namespace velmor {

Json ProofInput::read_file(const std::vector<std::string>& arguments, size_t max_bytes) {
  if (arguments.size() != 1) return nullptr;
  std::optional<std::string> text = files::read_text(arguments.front(), max_bytes);
  if (!text) return nullptr;
  return decode(*text, max_bytes);
}

Json ProofInput::decode(std::string_view text, size_t max_bytes) {
  if (text.starts_with("\xEF\xBB\xBF")) return nullptr;
  // A key twice in one object is no proof: a server whose reader keeps the first value would see
  // other events than the ones scored here.
  std::optional<Json> value = json::parse(text, json::ParseLimits{max_bytes, MAX_DEPTH, true});
  if (!value) return nullptr;
  return std::move(*value);
}

bool ProofInput::integer_between(const Json& value, int64_t minimum, int64_t maximum) {
  // Asked before is_number_integer, which is also true for unsigned values: one above INT64_MAX
  // would turn negative when read as int64_t.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (maximum < 0) return false;
    // A negative minimum cast to uint64_t would become huge and refuse ordinary values, so it is
    // skipped; any unsigned value already satisfies it.
    return v <= static_cast<uint64_t>(maximum) &&
           (minimum <= 0 || v >= static_cast<uint64_t>(minimum));
  }
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    return v >= minimum && v <= maximum;
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v)) return false;
    if (v < static_cast<double>(minimum) || v > static_cast<double>(maximum)) return false;
    // 3.0 passes as a whole number, 3.5 does not.
    return v == std::floor(v);
  }
  return false;
}

int64_t ProofInput::whole(const Json& value) {
  if (value.is_number_unsigned()) return static_cast<int64_t>(value.get<uint64_t>());
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) return static_cast<int64_t>(value.get<double>());
  return 0;
}

}  // namespace velmor
