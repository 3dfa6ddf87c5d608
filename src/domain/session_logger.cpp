/*
 * Writes each play attempt as JSON lines and reads past attempts back. start_session() closes the
 * old log, opens a new file and sends the first entry through record(), which appends to the file
 * when one is open and to _entries in either case. Lines gather in the stream's buffer between
 * flushes, so history_entries() flushes before reading the folder. If the file cannot be opened,
 * the session carries on in memory, and history_entries() falls back to _entries when the folder
 * yields nothing.
 */
#include "domain/session_logger.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Room for a whole batch of lines, so nothing reaches the disk between flushes.
constexpr size_t WRITE_BUFFER_BYTES = 1u << 16;
// Logs are ours, but a runaway file must not exhaust memory when the viewer reads it back.
constexpr size_t MAX_READ_BYTES = 64u << 20;

std::tm local_now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// pattern must take its integers in this order, year to second; tm counts years from 1900 and
// months from 0, hence the offsets.
std::string format_time(const std::tm& t, const char* pattern) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return text;
}

int64_t monotonic_micros() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
}

}  // namespace

VelmorSessionLogger::VelmorSessionLogger() = default;

VelmorSessionLogger::VelmorSessionLogger(std::filesystem::path log_dir)
    : _log_dir(std::move(log_dir)) {}

VelmorSessionLogger::~VelmorSessionLogger() { close(); }

fs::path VelmorSessionLogger::log_dir() const {
  return _log_dir ? *_log_dir : files::user_data_dir() / LOG_DIR_NAME;
}

std::string VelmorSessionLogger::map_id_part(const Json& level) {
  std::string id = "mapa";
  if (level.is_object()) {
    auto it = level.find("id");
    if (it != level.end() && it->is_string()) {
      id = it->get<std::string>();
    } else if (it != level.end() && it->is_number()) {
      id = it->dump();
    }
  }
  std::string part;
  // Each code point yields one character, so "São 1" becomes "s_o_1"; no dot or slash survives to
  // alter the path.
  text::for_each_code_point(id, [&](char32_t cp, size_t, size_t) {
    if (cp >= 'A' && cp <= 'Z') cp = cp - 'A' + 'a';
    bool allowed = (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == '_' || cp == '-';
    part += allowed ? static_cast<char>(cp) : '_';
  });
  return part.empty() ? "mapa" : part;
}

std::string VelmorSessionLogger::file_name(const Json& level, const std::tm& local_start,
                                           int64_t micro) {
  char counter[16];
  // The double remainder keeps the counter within six digits even for negative input: 1234567
  // gives 234567 and -1 gives 999999.
  std::snprintf(counter, sizeof counter, "%06lld",
                static_cast<long long>(((micro % 1000000) + 1000000) % 1000000));
  return format_time(local_start, "%04d-%02d-%02d %02d-%02d-%02d") + "-" + counter + "_" +
         map_id_part(level) + ".jsonl";
}

std::string VelmorSessionLogger::level_sha256(const Json& level) {
  return sha256_hex(json::write_compact(level));
}

void VelmorSessionLogger::start_session(const Json& level, std::string_view mode, bool custom_map) {
  // Closing first matters: _buffer is reassigned below and must not be in use by an open file.
  close();
  _entries = Json::array();

  fs::path dir = log_dir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    std::string why = ec ? ec.message() : "not a directory";
    log::warning("Could not create session log directory: " + why);
  } else {
    _current_path = dir / file_name(level, local_now(), monotonic_micros());
    _buffer.assign(WRITE_BUFFER_BYTES, 0);
    // The buffer has to be set before open(), as the standard library may ignore it afterwards.
    _file.rdbuf()->pubsetbuf(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
    _file.open(_current_path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!_file.is_open()) {
      _file.clear();
      log::warning("Could not open session log: " + _current_path.string());
    }
  }

  // Recorded even when no file opened, so the in-memory history starts the same way.
  Json details = Json::object();
  details["level_id"] = json::get_text(level, "id");
  details["level_name"] = json::get_text(level, "name");
  details["mode"] = std::string(mode);
  details["custom_map"] = custom_map;
  details["event_schema"] = EVENT_SCHEMA_VERSION;
  details["simulation_revision"] = SIMULATION_REVISION;
  details["level_sha256"] = level_sha256(level);
  details["rows"] = json::get_int(level, "rows", 0);
  details["cols"] = json::get_int(level, "cols", 0);
  record("session_started", details);
}

void VelmorSessionLogger::record(std::string_view event_name, const Json& details) {
  Json entry = details.is_object() ? details : Json::object();
  // These two keys are set after the copy, so they replace any "event" or "at" found in details.
  entry["event"] = std::string(event_name);
  entry["at"] = format_time(local_now(), "%04d-%02d-%02d %02d:%02d:%02d");
  if (_file.is_open()) {
    _file << json::write_compact(entry) << '\n';
    ++_unflushed;
    if (_unflushed >= FLUSH_EVERY || event_name == "paused" || event_name == "session_finished") {
      flush_file();
    }
  }
  // The move gives entry away, so it has to come after the write.
  _entries.push_back(std::move(entry));
}

void VelmorSessionLogger::flush_file() {
  if (_file.is_open()) _file.flush();
  _unflushed = 0;
}

void VelmorSessionLogger::close() {
  if (_file.is_open()) {
    _file.flush();
    _file.close();
  }
  // Drops error flags a failed write or close left behind, so the next session starts with a
  // usable stream.
  _file.clear();
  _unflushed = 0;
}

Json VelmorSessionLogger::history_entries(int max_files) {
  flush_file();
  fs::path dir = log_dir();
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return _entries;

  std::vector<std::string> names;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".jsonl") == 0) names.push_back(name);
  }
  // Names begin with a zero-padded date and time, so descending text order puts the newest first.
  std::sort(names.begin(), names.end(), std::greater<>());

  Json collected = Json::array();
  int taken = 0;
  for (const std::string& name : names) {
    if (taken >= max_files) break;
    // A file counts toward max_files even if it cannot be read or yields nothing.
    ++taken;
    std::optional<std::string> text = files::read_text(dir / name, MAX_READ_BYTES);
    if (!text) continue;
    size_t start = 0;
    while (start < text->size()) {
      size_t end = text->find('\n', start);
      // A last line without a newline is still taken; if it was cut short, parsing fails and it is
      // skipped.
      if (end == std::string::npos) end = text->size();
      std::string_view line(text->data() + start, end - start);
      start = end + 1;
      if (line.empty()) continue;
      std::optional<Json> value = json::parse(line, {MAX_READ_BYTES, 64});
      if (!value || !value->is_object()) continue;
      (*value)["log_file"] = name;
      collected.push_back(std::move(*value));
    }
  }
  return collected.empty() ? _entries : collected;
}

}  // namespace velmor
