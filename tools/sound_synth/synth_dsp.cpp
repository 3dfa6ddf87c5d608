/*
 * Supplies table oscillators, pitch and gain conversions, filters and whole-buffer effects on
 * interleaved samples. Filters and delay lines start silent, so for wrapping buffers reverb,
 * brighten and half_rate run the loop twice and store only the second pass; the first leaves the
 * state that the end of the loop hands to its start. Effects that work in place first copy each
 * channel, so that both passes read the unprocessed input.
 */
#include "synth_dsp.h"

#include <algorithm>
#include <array>

namespace velmor::synth {

namespace {

constexpr int TABLE = 4096;

struct Tables {
  // Indexed by the numeric value of Wave, so the order here must follow that enum.
  std::array<std::vector<float>, 4> waves;
  Tables() {
    // The extra entry repeats the start of the cycle, so wave() can read i + 1 when i is 4095.
    for (auto& t : waves) t.resize(TABLE + 1);
    for (int i = 0; i <= TABLE; ++i) {
      double p = static_cast<double>(i) / TABLE;
      double sine = std::sin(2 * PI * p), saw = 0, tri = 0, sq = 0;
      // Few harmonics: these are soft, warm voices, and no table aliases at melody pitches.
      for (int h = 1; h <= 12; ++h) {
        double s = std::sin(2 * PI * h * p);
        saw += s / h;
        if (h % 2 == 1) {
          sq += s / h;
          tri += (((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0) * s / (h * h);
        }
      }
      waves[0][i] = static_cast<float>(sine);
      waves[1][i] = static_cast<float>(saw * 0.55);
      waves[2][i] = static_cast<float>(tri * 0.81);
      waves[3][i] = static_cast<float>(sq * 0.7);
    }
  }
};

// Built once on first use and only read afterwards, so threads can share it.
const Tables& tables() {
  static const Tables t;
  return t;
}

class Comb {
 public:
  explicit Comb(int size) : _buf(size, 0.0) {}
  // Returns what was stored one buffer length ago and feeds it back through a low-pass, so highs
  // fade faster than lows. feedback must stay below 1 for the tail to die away.
  double process(double x, double feedback, double damp) {
    double y = _buf[_i];
    _store = y * (1 - damp) + _store * damp;
    _buf[_i] = x + _store * feedback;
    if (++_i >= _buf.size()) _i = 0;
    return y;
  }

 private:
  std::vector<double> _buf;
  size_t _i = 0;
  double _store = 0;
};

class AllPass {
 public:
  explicit AllPass(int size) : _buf(size, 0.0) {}
  // A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length apart.
  double process(double x) {
    double b = _buf[_i];
    double y = -x + b;
    _buf[_i] = x + b * 0.5;
    if (++_i >= _buf.size()) _i = 0;
    return y;
  }

 private:
  std::vector<double> _buf;
  size_t _i = 0;
};

}  // namespace

double wave(Wave w, double phase) {
  const auto& t = tables().waves[static_cast<int>(w)];
  // Subtracting the floor folds the phase into one cycle, negative values included: -0.25 becomes
  // 0.75 and reads entry 3072. The fraction f then blends two neighbouring entries.
  double p = (phase - std::floor(phase)) * TABLE;
  int i = static_cast<int>(p);
  double f = p - i;
  return t[i] + (t[i + 1] - t[i]) * f;
}

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double db(double decibels) { return std::pow(10.0, decibels / 20.0); }

// Dividing by a0 here spares process() a division per sample. hz must lie between 0 and RATE / 2,
// and q must be above 0.
Biquad Biquad::make(double hz, double q, Shape shape) {
  double w = 2 * PI * hz / RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w);
  double a0 = 1 + alpha;
  Biquad b;
  switch (shape) {
    case Shape::LOW:
      b._b0 = b._b2 = (1 - c) / 2 / a0;
      b._b1 = (1 - c) / a0;
      break;
    case Shape::HIGH:
      b._b0 = b._b2 = (1 + c) / 2 / a0;
      b._b1 = -(1 + c) / a0;
      break;
    case Shape::BAND:
      b._b0 = alpha / a0;
      b._b1 = 0;
      b._b2 = -alpha / a0;
      break;
  }
  b._a1 = -2 * c / a0;
  b._a2 = (1 - alpha) / a0;
  return b;
}

void reverb(Buffer& buffer, double wet, double room, double damp) {
  static const int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int ALLPASSES[] = {556, 441, 341, 225};
  int64_t n = buffer.frames();
  int passes = buffer.wrap ? 2 : 1;
  for (int ch = 0; ch < buffer.channels; ++ch) {
    // The second channel gets delays 23 samples longer, so its echoes differ from the first and
    // the tail sounds wide.
    int spread = ch * 23;
    std::vector<Comb> combs;
    std::vector<AllPass> alls;
    for (int s : COMBS) combs.emplace_back(s + spread);
    for (int s : ALLPASSES) alls.emplace_back(s + spread);
    std::vector<float> dry(n);
    for (int64_t i = 0; i < n; ++i) dry[i] = buffer.data[i * buffer.channels + ch];
    for (int pass = 0; pass < passes; ++pass) {
      bool keep = pass == passes - 1;
      for (int64_t i = 0; i < n; ++i) {
        double x = dry[i] * 0.015;
        double y = 0;
        for (auto& c : combs) y += c.process(x, room, damp);
        for (auto& a : alls) y = a.process(y);
        if (keep)
          buffer.data[i * buffer.channels + ch] = static_cast<float>(dry[i] + y * wet * 3.0);
      }
    }
    // A one-shot sound gets its tail only as far as the buffer reaches.
  }
}

void brighten(Buffer& buffer, double hz, double amount) {
  int64_t n = buffer.frames();
  int passes = buffer.wrap ? 2 : 1;
  for (int ch = 0; ch < buffer.channels; ++ch) {
    Biquad hp = Biquad::highpass(hz, 0.6);
    std::vector<float> dry(n);
    for (int64_t i = 0; i < n; ++i) dry[i] = buffer.data[i * buffer.channels + ch];
    for (int pass = 0; pass < passes; ++pass) {
      for (int64_t i = 0; i < n; ++i) {
        double v = dry[i] + amount * hp.process(dry[i]);
        if (pass == passes - 1) buffer.data[i * buffer.channels + ch] = static_cast<float>(v);
      }
    }
  }
}

double normalize(Buffer& buffer, double peak) {
  float top = 0.0f;
  for (float v : buffer.data) top = std::max(top, std::fabs(v));
  // Silence is left as it is, which also avoids dividing by zero.
  if (top <= 0.0f) return 1.0;
  double g = peak / top;
  for (float& v : buffer.data) v = static_cast<float>(v * g);
  return g;
}

void soft_clip(Buffer& buffer, double knee) {
  for (float& v : buffer.data) {
    double a = std::fabs(v);
    if (a <= knee) continue;
    // Samples up to the knee pass unchanged; the rest bend towards 1. With knee 0.8, a sample of
    // 1.2 gives over = 2 and ends near 0.993. knee must be below 1.
    double over = (a - knee) / (1.0 - knee);
    double shaped = knee + (1.0 - knee) * std::tanh(over);
    v = static_cast<float>(v < 0 ? -shaped : shaped);
  }
}

Buffer half_rate(const Buffer& buffer) {
  int64_t n = buffer.frames();
  Buffer out(buffer.channels, n / 2, buffer.wrap);
  for (int ch = 0; ch < buffer.channels; ++ch) {
    // The two stages together form a fourth-order Butterworth low-pass. Its 9000 Hz corner lies
    // below 11025 Hz, the highest frequency the halved rate can carry.
    Biquad a = Biquad::lowpass(9000, 0.54), b = Biquad::lowpass(9000, 1.31);
    int passes = buffer.wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (int64_t i = 0; i < n; ++i) {
        double v = b.process(a.process(buffer.data[i * buffer.channels + ch]));
        // Keeps even frames only. With an odd count the last one has no slot: 5 frames give 2, and
        // i = 4 is skipped.
        if (pass == passes - 1 && i % 2 == 0 && i / 2 < out.frames()) {
          out.data[(i / 2) * buffer.channels + ch] = static_cast<float>(v);
        }
      }
    }
  }
  return out;
}

Buffer to_mono(const Buffer& buffer) {
  // Beyond this point the input is read as exactly two channels.
  if (buffer.channels == 1) return buffer;
  Buffer out(1, buffer.frames(), buffer.wrap);
  for (int64_t i = 0; i < buffer.frames(); ++i) {
    out.data[i] = 0.5f * (buffer.data[i * 2] + buffer.data[i * 2 + 1]);
  }
  return out;
}

void edge_fades(Buffer& buffer, double in_seconds, double out_seconds) {
  int64_t n = buffer.frames();
  int64_t fin = std::min<int64_t>(n, static_cast<int64_t>(in_seconds * RATE));
  int64_t fout = std::min<int64_t>(n, static_cast<int64_t>(out_seconds * RATE));
  for (int64_t i = 0; i < n; ++i) {
    double g = 1.0;
    if (i < fin) g *= static_cast<double>(i) / fin;
    // A fade of zero frames never enters its branch, so neither division sees a zero. If the fades
    // overlap, their gains multiply.
    if (i >= n - fout) {
      double left = static_cast<double>(n - 1 - i) / fout;  // 1 -> 0
      g *= 0.5 - 0.5 * std::cos(PI * left);
    }
    for (int c = 0; c < buffer.channels; ++c) {
      buffer.data[i * buffer.channels + c] *= static_cast<float>(g);
    }
  }
}

}  // namespace velmor::synth
