/*
 * Opens SDL's audio output, whose callback pulls float stereo blocks from an AudioMixer. SDL holds
 * a plain pointer to the mixer, so stop() must run before the mixer is destroyed.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include "engine/audio/audio_mixer.h"

namespace velmor {

namespace {
// SDL gives the length in bytes, at 8 per stereo frame: 8192 bytes ask for 1024 frames.
void sdl_callback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(user);
  mixer->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}
}  // namespace

bool SdlAudioDevice::start(AudioMixer& mixer, std::string* error) {
  // Closes an earlier device first, so a repeated start() keeps the subsystem's init and quit
  // calls paired.
  stop();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio could not start: ") + SDL_GetError();
    return false;
  }
  _subsystem = true;
  SDL_AudioSpec want{};
  want.freq = _rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(_buffer_frames);
  want.callback = sdl_callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  mixer.set_mix_rate(_rate);
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    if (error) *error = std::string("no audio output: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
    return false;
  }
  // SDL opens a device paused; the callbacks begin from here.
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void SdlAudioDevice::stop() {
  if (_device != 0) {
    SDL_CloseAudioDevice(_device);
    _device = 0;
  }
  if (_subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
  }
}

}  // namespace velmor
