#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_file.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "presentation/audio/audio_director.h"
#include "support/test_support.h"

namespace velmor::testing {

// A director over a small package of its own in a temporary folder, on an in-memory device,
// driven by a fake frame clock. Every packaged sound is a short WAV of a length of its own
// (even the music, saved under its ".ogg" name), so a player's sound tells which file it is.
class AudioDirectorTest : public ::testing::Test {
 protected:
  static constexpr double FRAME = 1.0 / 100.0;

  void SetUp() override {
    previous_sink =
        log::set_sink([this](log::Level, const std::string& line) { log_lines.push_back(line); });
    device.start(mixer);
    using namespace audio_tables;
    for (int i = 0; i < BUILT_IN_COUNT; ++i) add_file(built_in_path(static_cast<BuiltIn>(i)));
    for (const char* f : MUSIC_FILES) add_file(std::string(MUSIC_FOLDER) + f);
    for (const char* f : AMBIENCE_FILES) add_file(std::string(EFFECTS_FOLDER) + f);
    for (const auto& e : STARTUP_EFFECTS) add_file(std::string(EFFECTS_FOLDER) + e.file);
    for (const auto& e : STAGE_ENTRY_EFFECTS) add_file(std::string(EFFECTS_FOLDER) + e.file);
    for (const auto& c : NEW_CUES) add_file(std::string(EFFECTS_FOLDER) + c.name + ".wav");
  }
  void TearDown() override {
    tree.reset();
    log::set_sink(previous_sink);
  }

  // Writes a packaged file of a length no other file has (0.05 s + 1 ms per file so far).
  void add_file(const std::string& packaged) {
    if (lengths.count(packaged)) return;
    int frames = 2205 + 44 * static_cast<int>(lengths.size());
    auto file = package.path() / packaged;
    std::filesystem::create_directories(file.parent_path());
    write_text(file, encode_wav16(std::vector<float>(frames, 0.1f), 1, 44100));
    lengths[packaged] = frames;
    by_length[frames] = packaged;
  }
  void remove_file(const std::string& packaged) {
    std::filesystem::remove(package.path() / packaged);
  }

  AudioDirectorOptions options() {
    AudioDirectorOptions o;
    o.resolver = [this](std::string_view p) -> std::optional<std::filesystem::path> {
      resolved.emplace_back(p);
      auto f = package.path() / std::string(p);
      if (std::filesystem::is_regular_file(f)) return f;
      return std::nullopt;
    };
    o.settings_path = user.path() / "audio.cfg";
    o.loader_threads = 0;
    return o;
  }

  AudioDirector& start(AudioDirectorOptions o) {
    director = tree->root()->make_child<AudioDirector>(mixer, std::move(o));
    return *director;
  }
  AudioDirector& start() { return start(options()); }

  // Runs frames of the fake clock (tweens, timers and routines follow it); the device renders
  // the same time only when asked, so sounds stay "playing" unless a test lets them end.
  void run(double seconds, bool render = false) {
    int frames = static_cast<int>(seconds / FRAME + 0.5);
    for (int i = 0; i < frames; ++i) {
      tree->process_frame(FRAME, FRAME);
      if (render) device.render_seconds(FRAME);
    }
  }

  // The packaged file a player's sound came from ("" for none).
  std::string file_of(const AudioStreamPlayer* player) const {
    if (!player || !player->stream()) return "";
    auto it = by_length.find(player->stream()->frame_count());
    return it == by_length.end() ? "?" : it->second;
  }
  std::string effect_file(int voice) const { return file_of(director->effect_player(voice)); }
  float bus_db(const char* name) const { return mixer.bus_volume_db(mixer.bus_index(name)); }
  bool bus_muted(const char* name) const { return mixer.is_bus_mute(mixer.bus_index(name)); }
  int count_log(const std::string& part) const {
    int n = 0;
    for (const auto& l : log_lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  TempDir package;
  TempDir user;
  AudioMixer mixer;
  MemoryAudioDevice device;
  std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
  AudioDirector* director = nullptr;
  std::map<std::string, int> lengths;
  std::map<int64_t, std::string> by_length;
  std::vector<std::string> resolved;
  std::vector<std::string> log_lines;
  log::Sink previous_sink;
};

inline const std::string CIDADE = audio_tables::EFFECTS_FOLDER;
inline const std::string MUSIC = audio_tables::MUSIC_FOLDER;

}  // namespace velmor::testing
