/*
 * Plays the engine's mixer through the page's Web Audio. start() opens a context and gives its
 * rate to the mixer; from then on page script calls velmor_audio_mix(), and so mix(), when it
 * wants samples. The open context sits in Module.velmorAudio, one slot for the whole page, and
 * late worklet callbacks compare it with their own record to learn that they were closed. stop()
 * must run before the device goes away, since the page keeps its raw pointer.
 */
#include "engine/platform/web/web_audio_device.h"

#include <emscripten.h>

#include "engine/audio/audio_mixer.h"

namespace velmor {

namespace {

// Makes the context (suspended until a gesture) and its output node; returns the context's
// rate, or 0 when the page has no Web Audio.
EM_JS(int, velmor_audio_open, (WebAudioDevice * device), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var audio = {device : device, context : new Context(), node : null, sent : 0, timer : 0};
  Module.velmorAudio = audio;
  var ctx = audio.context;
  var BLOCK = 1024;
  var LEAD = 0.25;
  function mixInto(frames) {
    var ptr = _velmor_audio_mix(device, frames);
    // ptr is a byte address, so >> 2 turns it into a float index; a block of 1024 frames spans
    // 2048 floats. The view is taken after mixing, which may have grown the heap, and holds only
    // until the next mix.
    return HEAPF32.subarray(ptr >> 2, (ptr >> 2) + frames * 2);
  }
  function useScriptProcessor() {
    var node = ctx.createScriptProcessor(BLOCK, 0, 2);
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer;
      var left = out.getChannelData(0), right = out.getChannelData(1);
      var data = mixInto(out.length);
      for (var i = 0; i < out.length; ++i) {
        left[i] = data[2 * i];
        right[i] = data[2 * i + 1];
      }
    };
    node.connect(ctx.destination);
    audio.node = node;
  }
  // The worklet plays the blocks it is sent, in order, and silence when it runs dry.
  var worklet = "class VelmorOutput extends AudioWorkletProcessor {" +
                "constructor() { super(); this.q = []; this.at = 0;" +
                "this.port.onmessage = (e) => { this.q.push(e.data); }; }" +
                "process(inputs, outputs) { var l = outputs[0][0], r = outputs[0][1];" +
                "for (var i = 0; i < l.length; ++i) { var b = this.q[0];" +
                "if (!b) { l[i] = 0; r[i] = 0; continue; }" +
                "l[i] = b[this.at]; r[i] = b[this.at + 1]; this.at += 2;" +
                "if (this.at >= b.length) { this.q.shift(); this.at = 0; } } return true; } }" +
                "registerProcessor('velmor-output', VelmorOutput);";
  function pump() {
    if (!audio.node || ctx.state !== "running") return;
    var now = Math.floor(ctx.currentTime * ctx.sampleRate);
    if (audio.sent < now) audio.sent = now;  // a stall: catch up instead of lagging behind
    var until = now + Math.floor(LEAD * ctx.sampleRate);
    // At 48000 Hz the lead is 12000 frames, so the first run sends 12 blocks (12288 frames); later
    // runs, about 1920 frames apart, send one or two.
    while (audio.sent < until) {
      // Copies the block out of the heap, since postMessage gives away the buffer it is handed.
      var block = new Float32Array(mixInto(BLOCK));
      audio.node.port.postMessage(block, [block.buffer]);
      audio.sent += BLOCK;
    }
  }
  if (ctx.audioWorklet && window.isSecureContext) {
    var url = URL.createObjectURL(new Blob([worklet], {type : "application/javascript"}));
    ctx.audioWorklet.addModule(url)
        .then(function() {
          // The module loads asynchronously; by now the device may have been stopped or started
          // anew.
          if (Module.velmorAudio !== audio) return;
          audio.node = new AudioWorkletNode(ctx, "velmor-output", {outputChannelCount : [2]});
          audio.node.connect(ctx.destination);
          audio.timer = setInterval(pump, 40);
        })
        .catch(function() {
          if (Module.velmorAudio === audio) useScriptProcessor();
        });
  } else {
    useScriptProcessor();
  }
  audio.resume = function() {
    if (ctx.state === "suspended") ctx.resume();
  };
  ["pointerdown", "keydown", "touchstart"].forEach(function(name) {
    window.addEventListener(name, audio.resume, true);
  });
  return ctx.sampleRate | 0;
});

EM_JS(void, velmor_audio_close, (), {
  var audio = Module.velmorAudio;
  if (!audio) return;
  Module.velmorAudio = null;
  if (audio.timer) clearInterval(audio.timer);
  ["pointerdown", "keydown", "touchstart"].forEach(function(name) {
    // Removal needs the same function and capture flag as the registration.
    window.removeEventListener(name, audio.resume, true);
  });
  try {
    if (audio.node) audio.node.disconnect();
    audio.context.close();
  } catch (e) {
  }
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const float* velmor_audio_mix(WebAudioDevice* device, int frames) {
  return device->mix(frames);
}

bool WebAudioDevice::start(AudioMixer& mixer, std::string* error) {
  // Closes an earlier context first, as the new one takes over its slot in the page.
  stop();
  int rate = velmor_audio_open(this);
  if (rate <= 0) {
    if (error) *error = "the page has no Web Audio";
    return false;
  }
  _rate = rate;
  mixer.set_mix_rate(_rate);
  _mixer = &mixer;
  return true;
}

void WebAudioDevice::stop() {
  if (!_mixer) return;
  velmor_audio_close();
  _mixer = nullptr;
}

const float* WebAudioDevice::mix(int frames) {
  // assign() zeroes the block, so without a mixer the page gets silence. The returned pointer
  // holds until the next call.
  _block.assign(static_cast<size_t>(frames) * 2, 0.0f);
  if (_mixer) _mixer->mix(_block.data(), frames);
  return _block.data();
}

}  // namespace velmor
