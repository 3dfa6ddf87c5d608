// The sounds the build synthesises: every file the director can ask for is there, decodes, is
// audible and unclipped, and every loop closes without a click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_file.h"
#include "engine/core/package_root.h"
#include "presentation/audio/audio_director_tables.h"

namespace velmor {
namespace {

using namespace audio_tables;
namespace fs = std::filesystem;

// Root of the build's output. Sound names are relative to it and begin with "audio/".
fs::path generated() { return fs::path(VELMOR_BINARY_DIR) / "generated"; }

// Builds the expected list from the director's own tables, so a new table entry demands a file
// without any change here. A set is used because several entries may name the same recording.
std::set<std::string> named_sounds() {
  std::set<std::string> names;
  // The cast relies on the built-in sounds being numbered from 0 without gaps.
  for (int i = 0; i < BUILT_IN_COUNT; ++i) names.insert(built_in_path(static_cast<BuiltIn>(i)));
  for (const char* f : MUSIC_FILES) names.insert(std::string(MUSIC_FOLDER) + f);
  for (const char* f : AMBIENCE_FILES) names.insert(std::string(EFFECTS_FOLDER) + f);
  for (const auto& e : STARTUP_EFFECTS) names.insert(std::string(EFFECTS_FOLDER) + e.file);
  for (const auto& e : STAGE_ENTRY_EFFECTS) names.insert(std::string(EFFECTS_FOLDER) + e.file);
  // New cues carry no file name; theirs is the cue name plus ".wav".
  for (const auto& c : NEW_CUES) names.insert(std::string(EFFECTS_FOLDER) + c.name + ".wav");
  return names;
}

// Decided by name alone: anything in the music folder, or with "ambience_" or "_loop.wav" in its
// path. A loop named otherwise would be held to the 3 s limit and skipped by the seam test.
bool is_loop(const std::string& path) {
  return path.find(MUSIC_FOLDER) == 0 || path.find("ambience_") != std::string::npos ||
         path.find("_loop.wav") != std::string::npos;
}

// Interleaved stereo frames of a whole sound.
std::vector<float> frames_of(const AudioStream& sound) {
  // Ogg is decoded in one go. Other sounds are read through a playback at their own rate, so no
  // resampling alters the samples being measured.
  if (auto* ogg = dynamic_cast<const OggVorbisStream*>(&sound)) return ogg->decode_all();
  std::vector<float> out(static_cast<size_t>(sound.frame_count()) * 2);
  auto playback = sound.make_playback();
  playback->read(out.data(), static_cast<int>(sound.frame_count()), sound.sample_rate(), 1.0);
  return out;
}

TEST(PackagedSounds, EveryNamedSoundIsBuiltAndNothingElse) {
  std::set<std::string> built;
  for (const auto& entry : fs::recursive_directory_iterator(generated() / "audio")) {
    if (!entry.is_regular_file()) continue;
    std::string rel = fs::relative(entry.path(), generated()).generic_string();
    // Skips hidden files and whatever lies in hidden folders, which are not sounds.
    if (rel.find("/.") == std::string::npos) built.insert(rel);
  }
  // Comparing whole sets catches both a missing sound and a stray one.
  EXPECT_EQ(built, named_sounds());
  // The fixed count catches an entry lost from the tables and the build alike, which the
  // comparison above would let through. It has to be changed along with the tables.
  EXPECT_EQ(named_sounds().size(), 66u);
  // And the game finds each of them in its package, in the generated tree.
  for (const std::string& path : named_sounds()) {
    auto found = find_packaged_file(path);
    ASSERT_TRUE(found) << path;
    // Compares the files themselves and not the path text, so the package may reach them by
    // another route.
    EXPECT_TRUE(fs::equivalent(*found, generated() / path)) << path;
  }
}

TEST(PackagedSounds, EachDecodesIsAudibleUnclippedAndSmall) {
  uintmax_t total = 0;
  for (const std::string& path : named_sounds()) {
    fs::path file = generated() / path;
    std::string why;
    auto sound = load_sound_file(file, &why);
    ASSERT_TRUE(sound) << path << ": " << why;
    total += fs::file_size(file);
    EXPECT_EQ(sound->kind(), path.substr(path.size() - 3) == "ogg" ? "ogg" : "wav") << path;
    EXPECT_TRUE(sound->sample_rate() == 44100 || sound->sample_rate() == 22050) << path;
    std::vector<float> f = frames_of(*sound);
    // Two floats per frame. A decoder that stops early or runs over would distort the levels
    // worked out below.
    ASSERT_EQ(f.size(), static_cast<size_t>(sound->frame_count()) * 2) << path;
    double sum = 0, peak = 0;
    for (float v : f) {
      sum += double(v) * v;
      peak = std::max(peak, double(std::fabs(v)));
    }
    double rms_db = 10 * std::log10(sum / f.size() + 1e-20);
    EXPECT_GT(rms_db, -40.0) << path << " is too quiet";
    EXPECT_LT(peak, 0.98) << path << " clips";
    double seconds = sound->length_seconds();
    EXPECT_GT(seconds, 0.05) << path;
    // Loops may last up to 25 s, one-off effects less than 3 s.
    EXPECT_LT(seconds, is_loop(path) ? 25.0 : 3.0) << path;
  }
  // 9u << 20 is 9 MiB, summed over all the named sounds.
  EXPECT_LT(total, 9u << 20) << "the packaged sounds stay a few MiB";
}

TEST(PackagedSounds, LoopsCloseWithoutAJump) {
  for (const std::string& path : named_sounds()) {
    if (!is_loop(path)) continue;
    auto sound = load_sound_file(generated() / path);
    ASSERT_TRUE(sound) << path;
    std::vector<float> f = frames_of(*sound);
    size_t n = f.size() / 2;
    // No step across the seam larger than any inside the sound, and no silent padding on either
    // side of it (a downbeat may start the loop louder than its end, so only silence counts).
    auto rms_db = [&](size_t from, size_t count) {
      double sum = 0;
      for (size_t i = from * 2; i < (from + count) * 2; ++i) sum += double(f[i]) * f[i];
      return 10 * std::log10(sum / (count * 2) + 1e-12);
    };
    for (int ch = 0; ch < 2; ++ch) {
      float largest = 0;
      for (size_t i = 1; i < n; ++i) {
        // The largest step between neighbouring frames of one channel is the sound's own measure
        // of what is normal. If it is 0.2, going from 0.1 in the last frame to 0.25 in the first
        // is a seam of 0.15 and passes.
        largest = std::max(largest, std::fabs(f[i * 2 + ch] - f[(i - 1) * 2 + ch]));
      }
      float seam = std::fabs(f[ch] - f[(n - 1) * 2 + ch]);
      EXPECT_LE(seam, largest) << path << " jumps at the seam";
    }
    // 512 frames are about 12 ms at 44100 Hz. The subtraction is unsigned, so a loop must have at
    // least that many frames; the 0.05 s minimum checked above means more than 1100 even at 22050
    // Hz.
    EXPECT_GT(rms_db(n - 512, 512), -50.0) << path << " ends in silence";
    EXPECT_GT(rms_db(0, 512), -50.0) << path << " starts in silence";
    // Played as a loop, the second pass repeats the first exactly.
    auto playback = sound->looping_copy()->make_playback();
    // Reads 2000 frames past the end. A stream that did not loop would come up short and fail the
    // count.
    std::vector<float> out((n + 2000) * 2);
    ASSERT_EQ(playback->read(out.data(), static_cast<int>(n + 2000), sound->sample_rate(), 1.0),
              static_cast<int>(n + 2000));
    // A step of 97 frames tests 21 places in the second pass, left channel only. Frame n + i must
    // equal frame i, so a gap or an offset at the seam shows up.
    for (size_t i = 0; i < 2000; i += 97) {
      EXPECT_NEAR(out[(n + i) * 2], f[i * 2], 1e-6) << path << " frame " << i;
    }
  }
}

TEST(PackagedSounds, TheSynthesiserIsDeterministic) {
  // Two builds of one file are the same bytes: rerun it into a scratch folder.
  fs::path tool = fs::path(VELMOR_BINARY_DIR) / "bin" / "sound_synth";
  // The process id keeps runs going on at the same time out of each other's folder.
  fs::path scratch = fs::temp_directory_path() / ("velmor-synth-" + std::to_string(::getpid()));
  // One Ogg and one WAV file, so both ways of writing a sound are covered.
  for (const char* path : {"audio/sonografia/cap3_geada.ogg", "audio/cidade/ambience_wind.wav"}) {
    std::string cmd = tool.string() + " --out " + scratch.string() + " --only " + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto a = load_sound_file(scratch / path);
    ASSERT_TRUE(a);
    EXPECT_EQ(fs::file_size(scratch / path), fs::file_size(generated() / path)) << path;
    std::ifstream x(scratch / path, std::ios::binary), y(generated() / path, std::ios::binary);
    std::string bx((std::istreambuf_iterator<char>(x)), {}),
        by((std::istreambuf_iterator<char>(y)), {});
    // Compared inside EXPECT_TRUE so that a mismatch prints the path and not two whole binary
    // files.
    EXPECT_TRUE(bx == by) << path;
  }
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace velmor
