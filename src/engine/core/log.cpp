/*
 * Sends each message either to the one installed sink or to stderr. A single mutex covers both
 * paths and the swap of sinks, so lines from several threads do not interleave.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace velmor::log {
namespace {

std::mutex& log_mutex() {
  static std::mutex m;
  return m;
}

Sink& current_sink() {
  static Sink sink;
  return sink;
}

}  // namespace

void write(Level level, std::string_view message) {
  std::lock_guard<std::mutex> lock(log_mutex());
  if (current_sink()) {
    // Runs with the mutex held, so a sink must not log or call set_sink itself: the mutex is not
    // recursive.
    current_sink()(level, std::string(message));
    return;
  }
  const char* tag = level == Level::Error ? "error" : level == Level::Warning ? "warning" : "info";
  // A view need not end in NUL, so its length goes along as the precision.
  std::fprintf(stderr, "[velmor %s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void info(std::string_view message) { write(Level::Info, message); }
void warning(std::string_view message) { write(Level::Warning, message); }
void error(std::string_view message) { write(Level::Error, message); }

Sink set_sink(Sink sink) {
  std::lock_guard<std::mutex> lock(log_mutex());
  Sink previous = std::move(current_sink());
  current_sink() = std::move(sink);
  return previous;
}

}  // namespace velmor::log
