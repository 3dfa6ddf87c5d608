#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace velmor::audio_tables {

inline constexpr const char* MUSIC_BUS = "Velmor Music";
inline constexpr const char* FOCUS_BUS = "Velmor Music Focus";
inline constexpr const char* EFFECTS_BUS = "Velmor Effects";

inline constexpr const char* MUSIC_FOLDER = "audio/sonografia/";
inline constexpr const char* EFFECTS_FOLDER = "audio/cidade/";
inline constexpr const char* MENU_MUSIC = "menu_praca.ogg";

inline constexpr float SILENT_MUSIC_DB = -48.0f;
inline constexpr float MUSIC_START_DB = -42.0f;
inline constexpr float SILENT_AMBIENCE_DB = -55.0f;
inline constexpr float ENGINE_ON_DB = -11.0f;
inline constexpr float DUCK_DB = -3.0f;

inline constexpr int EFFECT_VOICES = 8;
inline constexpr int CUE_REPEAT_MS = 125;

// The sounds packaged with the game itself, always loaded; every other sound falls back to one.
enum class BuiltIn { MENU_LOOP, PLAY_LOOP, CLICK, ARROW, CHIME, ENGINE };
inline constexpr int BUILT_IN_COUNT = 6;
const char* built_in_path(BuiltIn sound);

// Campaign map id -> music file; any other id plays DEFAULT_MAP_MUSIC.
inline constexpr const char* DEFAULT_MAP_MUSIC = "cap1_rua.ogg";
extern const std::array<std::pair<const char*, const char*>, 18> MAP_CUES;

// The music files of the music folder.
extern const std::array<const char*, 12> MUSIC_FILES;
// The ambience files of the effects folder.
extern const std::array<const char*, 3> AMBIENCE_FILES;

struct NamedCue {
  const char* name;
  float level_db;
  int priority;
  bool ducks_music;
};
extern const std::array<NamedCue, 22> NEW_CUES;
// Null for a name outside the table.
const NamedCue* find_cue(std::string_view name);

struct StagedEffect {
  const char* file;
  BuiltIn fallback;
};
// Loaded while the start-up cover shows, in this order, after the menu music.
extern const std::array<StagedEffect, 5> STARTUP_EFFECTS;
// Loaded before a stage opens (the named cues' files follow these).
extern const std::array<StagedEffect, 19> STAGE_ENTRY_EFFECTS;

// Music of a screen mode (modes: "menu", "atlas", "atelier", "preview", "gameplay", "pause",
// "result"; anything else counts as "menu").
std::string music_cue_for(std::string_view mode, std::string_view level_id = "",
                          std::string_view play_mode = "", long long challenge = 0);
float music_level_for(std::string_view mode, std::string_view play_mode);
// "" when the mode has no ambience.
std::string ambience_for(std::string_view mode, std::string_view level_id,
                         std::string_view play_mode);
float ambience_level_for(std::string_view mode);
// Modes whose missing music falls back to the play loop rather than the menu loop.
bool is_play_mode(std::string_view mode);
std::string pickup_recording(std::string_view kind);

}  // namespace velmor::audio_tables
