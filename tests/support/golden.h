#pragma once
// Golden files freeze outputs that must never drift: traces of the rules, summaries of generated
// content. Each test that names one checks it through these helpers. An update run
// (VELMOR_UPDATE_GOLDEN=1, after an intended change) rewrites the file and then skips the test,
// so an update never reads as a pass; review the diff before committing it.

#include <string>

#include "engine/core/json_util.h"

namespace velmor::testing {

bool golden_update_requested();

// Text compared line by line; a failure names the first line that differs.
void expect_golden_lines(const std::string& relative, const std::string& actual);

// JSON compared exactly, reals by their bit patterns; a failure names the first place that
// differs. `text` is how the file holds `actual` (what an update run writes).
void expect_golden_json(const std::string& relative, const Json& actual, const std::string& text);
// The same, the file holding json::write_pretty of `actual` and a line break.
void expect_golden_json(const std::string& relative, const Json& actual);

}  // namespace velmor::testing
