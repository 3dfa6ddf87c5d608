/*
 * Builds WAV bytes in memory and checks what the decoder makes of them, then loads files from a
 * temporary folder through the background loader. The helper wav() writes its header numbers
 * through put(), so a test picks the format tag, channel count and bit width and supplies raw
 * sample bytes. Refused input is checked by a phrase in the reason text as well as by the empty
 * result. The loader test runs the same steps without and with worker threads.
 */
#include "engine/audio/audio_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/sound_loader.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// Appends the low bytes of v, lowest first, as RIFF stores its numbers: put(s, 1000, 2) appends E8
// 03.
void put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A WAV file by hand: format tag, channels, bits and raw sample bytes.
std::string wav(uint16_t format, uint16_t channels, uint16_t bits, const std::string& samples,
                uint32_t rate = 8000) {
  std::string s = "RIFF";
  put(s, 36 + static_cast<uint32_t>(samples.size()), 4);
  s += "WAVE";
  s += "LIST";  // a chunk to skip
  put(s, 3, 4);
  s += "abc";
  s.push_back('\0');  // pad byte of the odd-sized chunk
  s += "fmt ";
  put(s, 16, 4);
  put(s, format, 2);
  put(s, channels, 2);
  put(s, rate, 4);
  // Bytes per second, then bytes per frame: 8000 Hz mono at 16 bits gives 16000 and 2.
  put(s, rate * channels * bits / 8, 4);
  put(s, channels * bits / 8, 2);
  put(s, bits, 2);
  s += "data";
  put(s, static_cast<uint32_t>(samples.size()), 4);
  return s + samples;
}

TEST(AudioFile, DecodesEveryPcmWidthAndFloat) {
  std::string f32(8, '\0');
  float half = 0.5f, minus = -0.25f;
  std::memcpy(&f32[0], &half, 4);
  std::memcpy(&f32[4], &minus, 4);
  // The rows all encode 0.5 and -0.25. 8-bit samples are unsigned around 128, so C0 is (192 - 128)
  // / 128 = 0.5; wider integers are signed, so 16-bit E000 is -8192 / 32768 = -0.25. The literals
  // pass their length because a zero byte would otherwise end them.
  struct Case {
    const char* what;
    uint16_t format, bits;
    std::string samples;
  } cases[] = {
      {"8-bit", 1, 8, std::string("\xC0\x60", 2)},
      {"16-bit", 1, 16, std::string("\x00\x40\x00\xE0", 4)},
      {"24-bit", 1, 24, std::string("\x00\x00\x40\x00\x00\xE0", 6)},
      {"32-bit", 1, 32, std::string("\x00\x00\x00\x40\x00\x00\x00\xE0", 8)},
      {"float", 3, 32, f32},
  };
  for (const Case& c : cases) {
    std::string why;
    auto sample = decode_wav(wav(c.format, 1, c.bits, c.samples), &why);
    ASSERT_TRUE(sample) << c.what << ": " << why;
    EXPECT_EQ(sample->frame_count(), 2) << c.what;
    EXPECT_EQ(sample->sample_rate(), 8000);
    EXPECT_NEAR(sample->data()[0], 0.5f, 1e-2) << c.what;
    EXPECT_NEAR(sample->data()[1], -0.25f, 1e-2) << c.what;
  }
}

TEST(AudioFile, KeepsTwoOfManyChannelsAndRoundTripsItsOwnWriter) {
  std::string six;
  for (int frame = 0; frame < 3; ++frame) {
    // Channel ch holds ch * 1000 in each frame, so data()[1] shows that the second channel came
    // through unmixed with the four dropped ones.
    for (int ch = 0; ch < 6; ++ch) put(six, static_cast<uint16_t>(ch * 1000), 2);
  }
  auto sample = decode_wav(wav(1, 6, 16, six));
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->channels(), 2);
  EXPECT_EQ(sample->frame_count(), 3);
  EXPECT_NEAR(sample->data()[1], 1000 / 32768.0f, 1e-6);

  std::vector<float> v = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
  auto back = decode_sound(encode_wav16(v, 2, 22050));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->frame_count(), 3);
  EXPECT_EQ(back->sample_rate(), 22050);
  auto* pcm = dynamic_cast<AudioSample*>(back.get());
  ASSERT_TRUE(pcm);
  EXPECT_NEAR(pcm->data()[1], 0.5f, 1e-4);
  EXPECT_NEAR(pcm->data()[5], 1.0f, 1e-4);  // clamped on writing
}

TEST(AudioFile, RefusesWhatIsNotASound) {
  // Ends in an 8-byte data chunk header and 4 sample bytes, the 12 bytes that the "no data chunk"
  // case cuts off.
  std::string good = wav(1, 1, 16, std::string(4, '\0'));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a RIFF WAVE"},
      {"text", "hello, this is not a sound file", "not a RIFF WAVE"},
      {"ogg magic without a stream", std::string("OggS") + std::string(60, '\x01'), "Ogg Vorbis"},
      {"no data chunk", good.substr(0, good.size() - 12), "without a data chunk"},
      {"no format chunk", std::string("RIFF\x04\0\0\0WAVEdata\0\0\0\0", 20), "format chunk"},
      {"ADPCM", wav(2, 1, 4, std::string(4, '\0')), "unsupported"},
      {"zero channels", wav(1, 0, 16, std::string(4, '\0')), "channels"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(decode_sound(c.bytes, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST(SoundLoader, LoadsInTheBackgroundAndHandsOverOnce) {
  testing::TempDir dir;
  testing::write_text(dir / "a.wav", encode_wav16(std::vector<float>(100, 0.1f), 1, 44100));
  testing::write_text(dir / "bad.wav", "not a sound");
  PackagedFileResolver resolver = [&](std::string_view p) -> std::optional<std::filesystem::path> {
    auto f = dir.path() / std::string(p);
    if (std::filesystem::exists(f)) return f;
    return std::nullopt;
  };
  // With 0 threads there is no worker to do the loading, yet take() is called without polling in
  // both rounds, so it must see the load through itself.
  for (int threads : {0, 2}) {
    SoundLoader loader(resolver, threads);
    EXPECT_EQ(loader.threaded(), threads > 0);
    EXPECT_FALSE(loader.request("missing.wav"));
    EXPECT_EQ(loader.status("missing.wav"), BackgroundLoadStatus::INVALID_RESOURCE);
    ASSERT_TRUE(loader.request("a.wav"));
    // A file that exists is accepted whatever it contains; the decoding error comes out only at
    // take().
    ASSERT_TRUE(loader.request("bad.wav"));
    EXPECT_EQ(loader.request_count(), 2u);
    auto a = loader.take("a.wav");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->frame_count(), 100);
    EXPECT_EQ(loader.status("a.wav"), BackgroundLoadStatus::INVALID_RESOURCE);
    std::string why;
    EXPECT_FALSE(loader.take("bad.wav", &why));
    EXPECT_NE(why.find("not a RIFF WAVE"), std::string::npos);
    // A failed take() uses up its request just as a successful one does.
    EXPECT_EQ(loader.request_count(), 0u);
    EXPECT_TRUE(loader.load("a.wav"));
    EXPECT_FALSE(loader.load("missing.wav", &why));
  }
}

}  // namespace
}  // namespace velmor
