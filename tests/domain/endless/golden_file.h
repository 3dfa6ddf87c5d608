#pragma once
// Golden files freeze outputs that must never drift (the roads a seed gives, run traces). Set
// VELMOR_UPDATE_GOLDEN=1 to rewrite them after an intended change, then review the diff.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/json_util.h"
#include "support/test_support.h"

namespace velmor::testing {

inline void expect_golden(const std::string& relative, const Json& actual) {
  const auto path = fixture_path(relative);
  const char* update = std::getenv("VELMOR_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    write_text(path, json::write_pretty(actual) + "\n");
    return;
  }
  auto expected = json::parse(read_text(path));
  ASSERT_TRUE(expected.has_value()) << "golden file missing or damaged: " << path;
  ASSERT_TRUE(expected->is_array() && actual.is_array());
  ASSERT_EQ(expected->size(), actual.size()) << relative;
  for (size_t k = 0; k < actual.size(); ++k) {
    EXPECT_EQ((*expected)[k], actual[k])
        << relative << " entry " << k << "\nexpected " << (*expected)[k].dump() << "\nactual   "
        << actual[k].dump();
  }
}

}  // namespace velmor::testing
