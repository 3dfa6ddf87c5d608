/*
 * Checks a result against a fixture file, or in an update run writes the fixture and skips the
 * test. The comparisons resolve the path and ask rewrote() first, returning at once when it wrote
 * the file. Text is then read line by line, while JSON is parsed and walked by first_difference(),
 * which builds a path such as file.key[2] on its way down and returns a message for the first
 * mismatch.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "support/test_support.h"

namespace velmor::testing {

namespace {

constexpr const char* UPDATE_HINT =
    "(after an intended change, rewrite with VELMOR_UPDATE_GOLDEN=1 and review the diff)";

// In an update run: writes the file and marks the calling test skipped. True when it did.
bool rewrote(const std::filesystem::path& path, const std::string& text) {
  if (!golden_update_requested()) return false;
  write_text(path, text);
  // GTEST_SKIP returns from the function it stands in, which must return void, hence the lambda.
  // It only marks the test, so the caller needs the true below to stop comparing.
  [&] { GTEST_SKIP() << "rewrote " << path.string(); }();
  return true;
}

std::string shown(const Json& value) {
  std::string text = value.dump();
  return text.size() > 400 ? text.substr(0, 400) + "…" : text;
}

// Where two values first differ, with both sides; nothing when they are the same.
std::optional<std::string> first_difference(const Json& want, const Json& got,
                                            const std::string& where) {
  auto differ = [&] {
    return where + ": expected " + shown(want) + "\n" + std::string(where.size(), ' ') +
           "  actual   " + shown(got);
  };
  // One real is enough to compare both sides as doubles: 1 and 1.0 match, while 0.0 and -0.0
  // differ in their sign bit.
  if (want.is_number_float() || got.is_number_float()) {
    if (!want.is_number() || !got.is_number()) return differ();
    const double a = want.get<double>();
    const double b = got.get<double>();
    if (std::bit_cast<uint64_t>(a) != std::bit_cast<uint64_t>(b)) return differ();
    return std::nullopt;
  }
  // Integers compare by value: a parsed 0 is unsigned, a computed one signed.
  if (want.is_number() && got.is_number())
    return want == got ? std::nullopt : std::optional(differ());
  if (want.type() != got.type()) return differ();
  if (want.is_array()) {
    // Shared entries come before the length check, so [1,2,3] against [1,5] reports entry 1, which
    // says more than the two sizes.
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
      if (auto d = first_difference(want[i], got[i], where + "[" + std::to_string(i) + "]")) {
        return d;
      }
    }
    if (want.size() != got.size()) {
      return where + ": " + std::to_string(want.size()) + " entries expected, " +
             std::to_string(got.size()) + " found";
    }
    return std::nullopt;
  }
  if (want.is_object()) {
    // The first pass finds missing and different keys, the second finds extra ones. Values are
    // looked up by key, so the order of keys does not matter.
    for (auto it = want.begin(); it != want.end(); ++it) {
      auto other = got.find(it.key());
      if (other == got.end()) return where + "." + it.key() + ": missing";
      if (auto d = first_difference(it.value(), *other, where + "." + it.key())) return d;
    }
    for (auto it = got.begin(); it != got.end(); ++it) {
      if (!want.contains(it.key())) return where + "." + it.key() + ": not expected";
    }
    return std::nullopt;
  }
  if (want != got) return differ();
  return std::nullopt;
}

}  // namespace

bool golden_update_requested() {
  const char* update = std::getenv("VELMOR_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

void expect_golden_lines(const std::string& relative, const std::string& actual) {
  const std::filesystem::path path = fixture_path(relative);
  if (rewrote(path, actual)) return;
  std::istringstream want(read_text(path));
  std::istringstream got(actual);
  std::string a, b;
  for (int line = 1;; ++line) {
    const bool more_want = static_cast<bool>(std::getline(want, a));
    const bool more_got = static_cast<bool>(std::getline(got, b));
    if (!more_want && !more_got) return;
    // ASSERT leaves the helper at the first differing line; one inserted line would otherwise
    // report each line after it too.
    ASSERT_EQ(a, b) << relative << " line " << line << " " << UPDATE_HINT;
  }
}

void expect_golden_json(const std::string& relative, const Json& actual, const std::string& text) {
  const std::filesystem::path path = fixture_path(relative);
  if (rewrote(path, text)) return;
  std::optional<Json> expected = json::parse(read_text(path));
  // This must be an ASSERT, because *expected is read below.
  ASSERT_TRUE(expected.has_value()) << "golden file damaged: " << path;
  std::optional<std::string> difference = first_difference(*expected, actual, relative);
  // The message is built only when the check fails, so *difference is not read while empty.
  EXPECT_FALSE(difference.has_value()) << *difference << "\n" << UPDATE_HINT;
}

void expect_golden_json(const std::string& relative, const Json& actual) {
  expect_golden_json(relative, actual, json::write_pretty(actual) + "\n");
}

}  // namespace velmor::testing
