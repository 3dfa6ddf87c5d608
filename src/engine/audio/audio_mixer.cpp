/*
 * Sums playing voices into buses, the buses into one another and at last into bus 0, the Master,
 * whose limited output is interleaved stereo. Voices and sends refer to a bus by name, looked up
 * anew in each block, and a name that matches none means Master. Control calls and mixing share
 * one mutex that is not recursive, so code holding it must use the unlocked helpers. Each voice
 * and bus remembers the gain it last applied, and volume changes ramp from there over one block.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace velmor {

namespace {
constexpr int BLOCK_FRAMES = 512;
constexpr float LIMIT_KNEE = 0.9f;

// Adds `src` × a gain ramping linearly from `from` to `to` over the block into `dst`.
void add_ramped(float* dst, const float* src, int frames, float from, float to) {
  if (from == 0.0f && to == 0.0f) return;
  float step = frames > 0 ? (to - from) / frames : 0.0f;
  float g = from;
  for (int i = 0; i < frames; ++i) {
    // Stepping before use makes the last frame land on `to`, where the next block starts: 0 to 1
    // over 4 frames gives 0.25, 0.5, 0.75, 1.
    g += step;
    dst[i * 2] += src[i * 2] * g;
    dst[i * 2 + 1] += src[i * 2 + 1] * g;
  }
}
}  // namespace

float db_to_linear(float db) {
  // Written as a negated test so that NaN also gives silence. Above the floor, 0 dB gives 1 and
  // -20 dB gives 0.1.
  if (!(db > SILENT_DB)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float linear_to_db(float linear) {
  if (!(linear > 0.0f)) return SILENT_DB;
  return std::max(SILENT_DB, 20.0f * std::log10(linear));
}

// Master is created here as bus 0, so the bus list is never empty and mixing can always fall back
// to it. Rates below 1000 are raised to 1000.
AudioMixer::AudioMixer(int mix_rate) : _rate(std::max(1000, mix_rate)) {
  Bus master;
  master.name = MASTER_BUS;
  master.send.clear();
  _buses.push_back(std::move(master));
}

AudioMixer::~AudioMixer() = default;

int AudioMixer::mix_rate() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rate;
}

void AudioMixer::set_mix_rate(int rate) {
  std::lock_guard<std::mutex> lock(_mutex);
  _rate = std::max(1000, rate);
}

int AudioMixer::bus_count() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(_buses.size());
}

int AudioMixer::bus_index_locked(std::string_view name) const {
  // With duplicate names the lowest index wins.
  for (size_t i = 0; i < _buses.size(); ++i) {
    if (_buses[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AudioMixer::bus_index(std::string_view name) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return bus_index_locked(name);
}

int AudioMixer::add_bus() {
  std::lock_guard<std::mutex> lock(_mutex);
  Bus bus;
  bus.name = "Bus " + std::to_string(_buses.size());
  _buses.push_back(std::move(bus));
  return static_cast<int>(_buses.size()) - 1;
}

std::string AudioMixer::bus_name(int bus) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return valid_bus(bus) ? _buses[bus].name : std::string();
}

void AudioMixer::set_bus_name(int bus, std::string name) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Master's name is fixed, since looking it up by name must keep finding bus 0.
  if (valid_bus(bus) && bus != 0) _buses[bus].name = std::move(name);
}

float AudioMixer::bus_volume_db(int bus) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return valid_bus(bus) ? _buses[bus].volume_db : 0.0f;
}

void AudioMixer::set_bus_volume_db(int bus, float db) {
  std::lock_guard<std::mutex> lock(_mutex);
  // A NaN or infinite volume is ignored and the old one stays, so it cannot spread through the
  // sums.
  if (valid_bus(bus) && std::isfinite(db)) _buses[bus].volume_db = db;
}

bool AudioMixer::is_bus_mute(int bus) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return valid_bus(bus) && _buses[bus].mute;
}

void AudioMixer::set_bus_mute(int bus, bool mute) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (valid_bus(bus)) _buses[bus].mute = mute;
}

std::string AudioMixer::bus_send(int bus) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return valid_bus(bus) ? _buses[bus].send : std::string();
}

void AudioMixer::set_bus_send(int bus, std::string target) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (valid_bus(bus) && bus != 0) _buses[bus].send = std::move(target);
}

VoiceId AudioMixer::create_voice() {
  std::lock_guard<std::mutex> lock(_mutex);
  VoiceId id = _next_voice++;
  // Indexing the map is what creates the voice, with default settings and no stream.
  _voices[id];
  return id;
}

void AudioMixer::destroy_voice(VoiceId voice) {
  // Declared before the lock, so it is destroyed after the unlock: freeing a decoder then does not
  // hold up the mixing thread. The other voice methods that drop a playback rely on the same
  // order.
  std::unique_ptr<AudioPlayback> dropped;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  dropped = std::move(it->second.playback);
  _voices.erase(it);
}

void AudioMixer::set_voice_stream(VoiceId voice, std::shared_ptr<AudioStream> stream) {
  std::unique_ptr<AudioPlayback> dropped;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  it->second.stream = std::move(stream);
  // A new stream stops the voice; it sounds again only after another play_voice.
  it->second.playing = false;
  dropped = std::move(it->second.playback);
}

void AudioMixer::play_voice(VoiceId voice, double from_seconds) {
  std::shared_ptr<AudioStream> stream;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    stream = it->second.stream;
  }
  if (!stream) return;
  // Opening a playback (a decoder for compressed sounds) happens outside the lock.
  auto playback = stream->make_playback();
  if (from_seconds > 0.0) playback->seek(from_seconds);
  std::unique_ptr<AudioPlayback> dropped;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  // While the lock was released the voice may have been destroyed or given another stream. The new
  // playback is then thrown away instead of playing the wrong sound.
  if (it == _voices.end() || it->second.stream != stream) return;
  dropped = std::move(it->second.playback);
  it->second.playback = std::move(playback);
  it->second.playing = true;
  // A negative value means no gain applied yet, so the first block starts at the voice's own gain
  // instead of ramping from the previous playback's.
  it->second.applied = -1.0f;
}

void AudioMixer::stop_voice(VoiceId voice) {
  std::unique_ptr<AudioPlayback> dropped;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  if (it == _voices.end()) return;
  it->second.playing = false;
  dropped = std::move(it->second.playback);
}

bool AudioMixer::is_voice_playing(VoiceId voice) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  return it != _voices.end() && it->second.playing;
}

double AudioMixer::voice_position(VoiceId voice) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  if (it == _voices.end() || !it->second.playback) return 0.0;
  return it->second.playback->position();
}

void AudioMixer::set_voice_volume_db(VoiceId voice, float db) {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  if (it != _voices.end() && std::isfinite(db)) it->second.volume_db = db;
}

void AudioMixer::set_voice_pitch(VoiceId voice, float pitch) {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  if (it != _voices.end() && pitch > 0.0f && std::isfinite(pitch)) it->second.pitch = pitch;
}

void AudioMixer::set_voice_bus(VoiceId voice, std::string bus) {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _voices.find(voice);
  if (it != _voices.end()) it->second.bus = std::move(bus);
}

size_t AudioMixer::voice_count() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _voices.size();
}

size_t AudioMixer::playing_voice_count() const {
  std::lock_guard<std::mutex> lock(_mutex);
  size_t n = 0;
  for (const auto& [id, v] : _voices) n += v.playing ? 1 : 0;
  return n;
}

uint64_t AudioMixer::frames_mixed() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _frames_mixed;
}

void AudioMixer::mix(float* out, int frames) {
  std::lock_guard<std::mutex> lock(_mutex);
  int done = 0;
  while (done < frames) {
    // A request is cut into blocks under one lock: 1200 frames become 512, 512 and 176. Gain ramps
    // span a block, so this size also bounds how long a volume change takes.
    int n = std::min(BLOCK_FRAMES, frames - done);
    mix_block(out + done * 2, n);
    done += n;
  }
  _frames_mixed += static_cast<uint64_t>(std::max(0, frames));
}

void AudioMixer::mix_block(float* out, int frames) {
  size_t samples = static_cast<size_t>(frames) * 2;
  int count = static_cast<int>(_buses.size());
  for (Bus& bus : _buses) bus.buffer.assign(samples, 0.0f);
  _scratch.resize(samples);

  for (auto& [id, voice] : _voices) {
    if (!voice.playing || !voice.playback) continue;
    int got = voice.playback->read(_scratch.data(), frames, _rate, voice.pitch);
    int target = bus_index_locked(voice.bus);
    if (target < 0) target = 0;
    float gain = db_to_linear(voice.volume_db);
    float from = voice.applied < 0.0f ? gain : voice.applied;
    // After a short read the scratch buffer still holds old samples, perhaps another voice's, so
    // the rest is cleared.
    std::fill(_scratch.begin() + got * 2, _scratch.end(), 0.0f);
    add_ramped(_buses[target].buffer.data(), _scratch.data(), frames, from, gain);
    voice.applied = gain;
    // A short read means the sound has ended; with the playback gone, voice_position returns 0.
    if (got < frames) {
      voice.playing = false;
      voice.playback.reset();
    }
  }

  // Each bus's target, and its distance from Master; a bus caught in a circle gets -1.
  _targets.assign(count, 0);
  std::vector<int> depth(count, -1);
  depth[0] = 0;
  for (int b = 1; b < count; ++b) {
    int t = bus_index_locked(_buses[b].send);
    _targets[b] = t < 0 ? 0 : t;
  }
  for (int b = 1; b < count; ++b) {
    int hops = 0, at = b;
    // A path to Master takes at most count - 1 hops, so going past count proves a circle. With bus
    // 2 sending to bus 1 and bus 1 to Master, the depths are 2 and 1.
    while (at != 0 && hops <= count) {
      at = _targets[at];
      ++hops;
    }
    if (at == 0) depth[b] = hops;
  }
  _order.clear();
  for (int b = 1; b < count; ++b) {
    // A bus in a circle, or one that leads into it, is left out, so its sound never reaches the
    // output.
    if (depth[b] > 0) _order.push_back(b);
  }
  // Farthest first, so every bus has all its feeders summed before it is sent on.
  std::stable_sort(_order.begin(), _order.end(), [&](int a, int b) { return depth[a] > depth[b]; });
  for (int b : _order) {
    Bus& bus = _buses[b];
    // Mute is a gain of zero put through the same ramp, so it fades over one block instead of
    // clicking.
    float gain = bus.mute ? 0.0f : db_to_linear(bus.volume_db);
    float from = bus.applied < 0.0f ? gain : bus.applied;
    add_ramped(_buses[_targets[b]].buffer.data(), bus.buffer.data(), frames, from, gain);
    bus.applied = gain;
  }
  Bus& master = _buses[0];
  float gain = master.mute ? 0.0f : db_to_linear(master.volume_db);
  float from = master.applied < 0.0f ? gain : master.applied;
  // Must come first: add_ramped only adds, and returns without writing when both gains are zero.
  std::fill(out, out + samples, 0.0f);
  add_ramped(out, master.buffer.data(), frames, from, gain);
  master.applied = gain;
  // Above the knee the output bends smoothly towards full scale instead of clipping hard.
  for (size_t i = 0; i < samples; ++i) {
    float a = std::fabs(out[i]);
    if (a <= LIMIT_KNEE) continue;
    // An input of 1.0 gives 0.9 + 0.1 × tanh(1), about 0.976, and 2.0 comes out at nearly 1. The
    // curve leaves the knee at slope 1, so there is no kink, and copysign restores the sign.
    float bent =
        LIMIT_KNEE + (1.0f - LIMIT_KNEE) * std::tanh((a - LIMIT_KNEE) / (1.0f - LIMIT_KNEE));
    out[i] = std::copysign(std::min(bent, 1.0f), out[i]);
  }
}

}  // namespace velmor
