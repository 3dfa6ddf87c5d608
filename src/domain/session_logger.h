#pragma once
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// Play logs: one JSON-lines file per attempt in the "logs" folder of the user data directory, so
// developers can read afterwards what was queued, what happened and how the attempt ended. Lines
// are flushed in batches to keep per-frame logging cheap, and at once on pause and at the end.
class VelmorSessionLogger {
 public:
  static constexpr std::string_view LOG_DIR_NAME = "logs";
  static constexpr int EVENT_SCHEMA_VERSION = 2;
  static constexpr int SIMULATION_REVISION = 2;
  static constexpr int FLUSH_EVERY = 12;
  static constexpr int DEFAULT_HISTORY_FILES = 8;

  // Logs into the "logs" folder of the user data directory (looked up at each start).
  VelmorSessionLogger();
  // Logs into the given folder instead.
  explicit VelmorSessionLogger(std::filesystem::path log_dir);
  ~VelmorSessionLogger();
  VelmorSessionLogger(const VelmorSessionLogger&) = delete;
  VelmorSessionLogger& operator=(const VelmorSessionLogger&) = delete;

  // Closes any open log, forgets the entries, opens a new file for the level and writes its
  // "session_started" record. A folder or file failure is logged as a warning and leaves
  // logging to memory only.
  void start_session(const Json& level, std::string_view mode, bool custom_map);
  // Appends one entry (a copy of details plus "event" and "at") and writes it when a file is open.
  void record(std::string_view event_name, const Json& details = Json::object());
  void close();
  // Entries of the newest max_files log files, newest file first, each with "log_file"; the
  // current entries when no file yields any.
  Json history_entries(int max_files = DEFAULT_HISTORY_FILES);

  const Json& entries() const { return _entries; }
  const std::filesystem::path& current_path() const { return _current_path; }
  bool file_open() const { return _file.is_open(); }
  int unflushed_lines() const { return _unflushed; }
  std::filesystem::path log_dir() const;

  // "2026-12-25 20-41-05-123456_cidade_rua_das_janelas.jsonl" from the parts.
  static std::string file_name(const Json& level, const std::tm& local_start, int64_t micro);
  // The level's id lower-cased, every character but a-z 0-9 _ - replaced by "_"; "mapa" when empty.
  static std::string map_id_part(const Json& level);
  // SHA-256 of the level written as compact JSON with sorted keys.
  static std::string level_sha256(const Json& level);

 private:
  void flush_file();

  std::optional<std::filesystem::path> _log_dir;
  Json _entries = Json::array();
  std::filesystem::path _current_path;
  std::ofstream _file;
  std::vector<char> _buffer;
  int _unflushed = 0;
};

}  // namespace velmor
