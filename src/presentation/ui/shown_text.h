#pragma once
#include <string>
#include <utility>

namespace velmor {

// A text a screen shows, and whether the control translates it when shown. Source sentences and
// keys are translated by their control (and again after a change of language); texts filled at
// run time, composed from pieces or sent by the game server are shown as they are.
struct ShownText {
  std::string text;
  bool translated = true;

  static ShownText key(std::string k) { return {std::move(k), true}; }
  static ShownText as_is(std::string t) { return {std::move(t), false}; }
  bool empty() const { return text.empty(); }
  bool operator==(const ShownText&) const = default;
};

}  // namespace velmor
