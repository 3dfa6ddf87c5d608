/*
 * Drives an AudioMixer through devices that need no sound hardware and checks levels, timing and
 * voice lifetimes. Most tests start a MemoryAudioDevice on the mixer, set up voices and buses,
 * render an exact number of frames and read the interleaved stereo output back. The sources are
 * constant levels or ramps, so an output value can be traced to a gain or to a source frame. The
 * last test uses a NullAudioDevice, which moves the mixer on in real time instead.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream.h"

namespace velmor {
namespace {

// A constant level, so what reaches the output is the product of the gains on its way.
std::shared_ptr<AudioSample> level(float value, int frames, int rate = 44100) {
  return std::make_shared<AudioSample>(std::vector<float>(frames, value), 1, rate);
}

// A ramp 0, 1, 2, ... scaled, to see which source frames come out.
std::shared_ptr<AudioSample> ramp(int frames, int rate) {
  std::vector<float> v(frames);
  for (int i = 0; i < frames; ++i) v[i] = i / 1000.0f;
  return std::make_shared<AudioSample>(std::move(v), 1, rate);
}

// Output is interleaved left and right, so the last frame's left sample is second from the end. At
// least one frame must have been rendered.
float last_left(MemoryAudioDevice& device) { return device.output()[device.output().size() - 2]; }

TEST(AudioMixer, BusChainsApplyGainMuteAndSends) {
  // The voice plays 0.5 into bus A, and -6.0206 dB is a factor of 0.5. Half gain on A, or A at
  // unity sending through B, therefore gives 0.25. In the last row A sends to itself and B sends
  // to A, so no path reaches Master.
  struct Case {
    const char* what;
    float bus_db;
    bool mute;
    const char* send;
    float expected;
  } cases[] = {
      {"unity", 0.0f, false, "Master", 0.5f},
      {"half", -6.0206f, false, "Master", 0.25f},
      {"muted", 0.0f, true, "Master", 0.0f},
      {"unknown send goes to Master", -6.0206f, false, "Nowhere", 0.25f},
      {"through the second bus", 0.0f, false, "B", 0.25f},
      {"circle is silent", 0.0f, false, "A", 0.0f},
  };
  for (const Case& c : cases) {
    AudioMixer mixer;
    MemoryAudioDevice device;
    device.start(mixer);
    int a = mixer.add_bus();
    mixer.set_bus_name(a, "A");
    int b = mixer.add_bus();
    mixer.set_bus_name(b, "B");
    mixer.set_bus_volume_db(b, -6.0206f);
    mixer.set_bus_send(b, std::string(c.send) == "A" ? "A" : "Master");
    mixer.set_bus_volume_db(a, c.bus_db);
    mixer.set_bus_mute(a, c.mute);
    mixer.set_bus_send(a, c.send);
    VoiceId v = mixer.create_voice();
    mixer.set_voice_stream(v, level(0.5f, 44100)->looping_copy());
    mixer.set_voice_bus(v, "A");
    mixer.play_voice(v);
    // Long enough for gain ramps to finish, since only the last frame is compared.
    device.render(2048);
    EXPECT_NEAR(last_left(device), c.expected, 1e-3) << c.what;
  }
}

TEST(AudioMixer, GainChangesRampOverABlockWithoutSteps) {
  AudioMixer mixer;
  MemoryAudioDevice device;
  device.start(mixer);
  VoiceId v = mixer.create_voice();
  mixer.set_voice_stream(v, level(0.5f, 44100)->looping_copy());
  mixer.play_voice(v);
  device.render(512);
  mixer.set_voice_volume_db(v, SILENT_DB);
  device.render(512);
  const auto& out = device.output();
  float biggest_step = 0.0f;
  // Compares neighbouring left samples, hence the stride of 2. A gain applied at once would step
  // by 0.5 here, while an even ramp over 512 frames steps by about 0.001.
  for (size_t i = 2; i < out.size(); i += 2) {
    biggest_step = std::max(biggest_step, std::fabs(out[i] - out[i - 2]));
  }
  EXPECT_LT(biggest_step, 0.01f);
  EXPECT_NEAR(last_left(device), 0.0f, 1e-3);
}

TEST(AudioMixer, SoundsEndLoopsRepeatAndRatesConvert) {
  AudioMixer mixer;
  MemoryAudioDevice device(44100);
  device.start(mixer);
  VoiceId once = mixer.create_voice();
  mixer.set_voice_stream(once, level(0.25f, 1000));
  mixer.play_voice(once);
  VoiceId looping = mixer.create_voice();
  mixer.set_voice_stream(looping, level(0.25f, 1000)->looping_copy());
  mixer.play_voice(looping);
  EXPECT_EQ(mixer.playing_voice_count(), 2u);
  // One frame short of the end of the 1000-frame sound, so both voices still play.
  device.render(999);
  EXPECT_TRUE(mixer.is_voice_playing(once));
  device.render(600);
  EXPECT_FALSE(mixer.is_voice_playing(once));
  EXPECT_TRUE(mixer.is_voice_playing(looping));
  // The position of a looping voice keeps counting across repeats: 999 + 600 frames gives 1599,
  // not 599.
  EXPECT_NEAR(mixer.voice_position(looping), 1599.0 / 44100.0, 2.0 / 44100.0);

  // A sound at half the mix rate lasts twice as many output frames; pitch 2 brings it back.
  VoiceId slow = mixer.create_voice();
  mixer.set_voice_stream(slow, ramp(1000, 22050));
  mixer.play_voice(slow);
  device.clear_output();
  // 1000 frames at 22050 Hz fill 2000 output frames at 44100 Hz, so the voice still plays after
  // 1990 and has ended after 2010.
  device.render(1990);
  EXPECT_TRUE(mixer.is_voice_playing(slow));
  device.render(20);
  EXPECT_FALSE(mixer.is_voice_playing(slow));
  mixer.set_voice_pitch(slow, 2.0f);
  // Playing an ended voice starts it again from the beginning; at pitch 2 it needs only 1000
  // output frames.
  mixer.play_voice(slow);
  device.render(1001);
  EXPECT_FALSE(mixer.is_voice_playing(slow));
}

TEST(AudioMixer, LoopRepeatsTheSourceFramesExactlyAtEqualRates) {
  AudioMixer mixer;
  MemoryAudioDevice device(44100);
  device.start(mixer);
  VoiceId v = mixer.create_voice();
  mixer.set_voice_stream(v, ramp(300, 44100)->looping_copy());
  mixer.play_voice(v);
  device.render(900);
  const auto& out = device.output();
  // The picked frames sit on both sides of each seam: 299 gives 0.299 and 300 gives 0 again, with
  // no gap or blended frame between them.
  for (int i : {0, 1, 299, 300, 301, 599, 600, 899}) {
    EXPECT_FLOAT_EQ(out[i * 2], (i % 300) / 1000.0f) << "frame " << i;
  }
}

TEST(AudioMixer, OutputIsClampedAndVoicesStopAndGo) {
  AudioMixer mixer;
  MemoryAudioDevice device;
  device.start(mixer);
  std::vector<VoiceId> voices;
  for (int i = 0; i < 4; ++i) {
    VoiceId v = mixer.create_voice();
    mixer.set_voice_stream(v, level(0.6f, 4000));
    mixer.play_voice(v);
    voices.push_back(v);
  }
  device.render(100);
  // Four voices of 0.6 sum to 2.4, which must come out at full scale.
  EXPECT_NEAR(last_left(device), 1.0f, 1e-4);
  EXPECT_LE(last_left(device), 1.0f);
  mixer.stop_voice(voices[0]);
  mixer.destroy_voice(voices[1]);
  EXPECT_FALSE(mixer.is_voice_playing(voices[0]));
  // A stopped voice still exists and can be counted; a destroyed one is gone. That leaves 3
  // voices, of which 2 play.
  EXPECT_EQ(mixer.voice_count(), 3u);
  EXPECT_EQ(mixer.playing_voice_count(), 2u);
}

TEST(AudioMixer, LoudSumsBendBelowFullScaleAndQuietOnesPassUnchanged) {
  float previous = 0.0f;
  for (float value : {0.5f, 0.89f, 0.95f, 1.2f, 1.5f}) {
    AudioMixer mixer;
    MemoryAudioDevice device;
    device.start(mixer);
    VoiceId v = mixer.create_voice();
    mixer.set_voice_stream(v, level(value, 4000));
    mixer.play_voice(v);
    device.render(64);
    float out = last_left(device);
    if (value < 0.9f) {
      EXPECT_FLOAT_EQ(out, value);
    }
    EXPECT_LE(out, 1.0f) << value;
    // Strict growth rules out a hard clip, which would turn both 1.2 and 1.5 into 1.0.
    EXPECT_GT(out, previous) << value;
    previous = out;
  }
}

TEST(AudioMixer, DecibelConversions) {
  EXPECT_FLOAT_EQ(db_to_linear(0.0f), 1.0f);
  EXPECT_NEAR(db_to_linear(-6.0206f), 0.5f, 1e-5);
  // SILENT_DB stands for exact zero in both directions, so silence never goes through a logarithm
  // of 0.
  EXPECT_EQ(db_to_linear(SILENT_DB), 0.0f);
  EXPECT_NEAR(linear_to_db(0.5f), -6.0206f, 1e-3);
  EXPECT_EQ(linear_to_db(0.0f), SILENT_DB);
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

TEST(NullAudioDevice, KeepsTimeSoSoundsEndWithoutOutput) {
  AudioMixer mixer;
  NullAudioDevice device(22050);
  ASSERT_TRUE(device.start(mixer));
  EXPECT_TRUE(device.running());
  EXPECT_EQ(mixer.mix_rate(), 22050);
  VoiceId v = mixer.create_voice();
  mixer.set_voice_stream(v,
                         std::make_shared<AudioSample>(std::vector<float>(1102, 0.2f), 1, 22050));
  mixer.play_voice(v);
  // Nothing here calls render, so the device has to advance the mixer itself. 1102 frames at 22050
  // Hz last about 50 ms; polling up to 400 times for 5 ms leaves room for a busy machine and stops
  // early otherwise.
  for (int i = 0; i < 400 && mixer.is_voice_playing(v); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(mixer.is_voice_playing(v)) << "a 50 ms sound still plays after two seconds";
  EXPECT_GT(mixer.frames_mixed(), 1102u);
  device.stop();
  EXPECT_FALSE(device.running());
}

}  // namespace
}  // namespace velmor
