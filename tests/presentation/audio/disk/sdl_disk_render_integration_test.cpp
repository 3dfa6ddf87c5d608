// The director on SDL's real audio path, with the disk driver standing in for a sound card:
// the menu music and a few cues land in a file that must be neither silent nor clipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/sdl_audio_device.h"
#include "engine/core/scene_tree.h"
#include "presentation/audio/audio_director.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// The default of -200 dB is what an empty buffer reports. It equals the floor in measure(), since
// 10 * log10(1e-20) is -200.
struct Levels {
  double rms_db = -200, peak = 0;
  size_t clipped = 0;
};

Levels measure(const std::vector<float>& samples) {
  Levels l;
  double sum = 0;
  for (float v : samples) {
    sum += double(v) * v;
    l.peak = std::max(l.peak, double(std::fabs(v)));
    l.clipped += std::fabs(v) >= 0.999f ? 1 : 0;
  }
  if (!samples.empty()) l.rms_db = 10 * std::log10(sum / samples.size() + 1e-20);
  return l;
}

// sox's own reading of the raw file: "RMS lev dB" and "Pk lev dB" of the mix.
bool sox_levels(const fs::path& raw, double* rms_db, double* peak_db) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) return false;
  // A raw file has no header, so rate, sample type, channel count and byte order must match what
  // the device writes. The remix to one channel leaves a single figure per line to parse, and
  // stderr is redirected because sox prints its statistics there.
  std::string cmd = "sox -t raw -r 44100 -e floating-point -b 32 -c 2 -L '" + raw.string() +
                    "' -n remix 1,2 stats 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return false;
  char line[256];
  bool rms = false, peak = false;
  while (fgets(line, sizeof line, pipe)) {
    if (std::sscanf(line, "RMS lev dB %lf", rms_db) == 1) rms = true;
    if (std::sscanf(line, "Pk lev dB %lf", peak_db) == 1) peak = true;
  }
  pclose(pipe);
  // Both figures must have been found; otherwise the outputs may be unset and the caller must not
  // use them.
  return rms && peak;
}

TEST(SdlDiskAudio, MenuMusicAndCuesAreRenderedAudibleAndUnclipped) {
  testing::TempDir dir;
  fs::path raw = dir / "render.raw";
  // SDL reads these variables when audio is opened, so they have to be set before device.start().
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

  AudioMixer mixer;
  SdlAudioDevice device(44100, 1024);
  std::string error;
  ASSERT_TRUE(device.start(mixer, &error)) << error;

  SceneTree tree;
  AudioDirectorOptions options;
  options.settings_path = dir / "audio.cfg";  // the sounds come from the game's package
  auto* director = tree.root()->make_child<AudioDirector>(mixer, options);
  director->set_mode("menu");

  using clock = std::chrono::steady_clock;
  auto begin = clock::now(), last = begin;
  int cue = 0;
  for (;;) {
    // The device takes its audio in real time, so the loop has to sleep in real time too. The
    // measured dt keeps the director's fades in step with it even when a sleep runs long.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    double t = std::chrono::duration<double>(now - begin).count();
    last = now;
    tree.process_frame(dt, dt);
    // The counter lets each sound fire once and in order, 0.3 s apart, over the music that is
    // already playing.
    if (cue == 0 && t > 1.0) director->play_click(), ++cue;
    if (cue == 1 && t > 1.3) director->play_arrow(), ++cue;
    if (cue == 2 && t > 1.6) director->play_pickup("fuel"), ++cue;
    if (cue == 3 && t > 1.9) director->play_cue("delivery"), ++cue;
    if (cue == 4 && t > 2.2) director->play_delivery_complete(), ++cue;
    if (t > 3.0) break;
  }
  // Stopped before the file is read, so that nothing is still being written to it.
  device.stop();

  std::ifstream in(raw, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The division drops an incomplete float at the end of the file.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  // 66150 frames are 1.5 s at 44100 Hz, times two channels. The loop runs for 3 s, which leaves
  // room for a slow start.
  ASSERT_GT(samples.size(), 66150u * 2) << "at least a second and a half reached the file";
  Levels levels = measure(samples);
  EXPECT_GT(levels.rms_db, -35.0) << "silent";
  EXPECT_LT(levels.peak, 0.999) << "clipped";
  EXPECT_EQ(levels.clipped, 0u);

  double sox_rms = 0, sox_peak = 0;
  // A second opinion that does not depend on measure(). Without sox the test still passes on the
  // checks above.
  if (sox_levels(raw, &sox_rms, &sox_peak)) {
    EXPECT_GT(sox_rms, -35.0);
    EXPECT_LT(sox_peak, -0.1);
    std::cout << "sox: RMS " << sox_rms << " dB, peak " << sox_peak << " dB\n";
  } else {
    std::cout << "sox not found; measured the buffer only\n";
  }
}

}  // namespace
}  // namespace velmor
