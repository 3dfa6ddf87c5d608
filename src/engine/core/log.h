#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace velmor::log {

enum class Level { Info, Warning, Error };

// The developer log: English lines on stderr. Never carries secrets (tokens, proofs' keys).
void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(Level level, std::string_view message);

// Tests capture the log; while a sink is set nothing reaches stderr. Returns the previous sink.
using Sink = std::function<void(Level, const std::string&)>;
Sink set_sink(Sink sink);

}  // namespace velmor::log
