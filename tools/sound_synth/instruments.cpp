/*
 * Renders single notes and drum hits by adding samples into the caller's buffer, so notes can
 * overlap. play_note picks a voice, which works out its length and envelopes and passes a function
 * to the shared sample loop; the plucked string has its own loop because it reads back its own
 * output. Those functions keep phases, filters and noise generators between calls, so samples must
 * be produced in order.
 */
#include "instruments.h"

#include <algorithm>
#include <vector>

namespace velmor::synth {

namespace {

double sine(double phase) { return wave(Wave::SINE, phase); }

// Renders `seconds` of a voice, calling f(t, index) for each sample.
template <typename F>
void render(Buffer& out, double start, double seconds, double gain, double pan, F&& f) {
  // The start is rounded to the nearest frame. Time t counts from the start of the note, so a
  // voice sounds the same wherever it is placed.
  int64_t first = static_cast<int64_t>(std::llround(start * RATE));
  int64_t count = static_cast<int64_t>(seconds * RATE);
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / RATE;
    out.add_mono(first + i, f(t, i) * gain, pan);
  }
}

void epiano(Buffer& out, double start, double length, double hz, double vel, double pan) {
  // Higher notes die sooner: 1.6 s at 261.6 Hz, about 1.26 s an octave up. The tail leaves 0.18 s
  // after the length for the release.
  double decay = 1.6 * std::pow(261.6 / hz, 0.35);
  double tail = std::min(length + 0.18, length + decay);
  render(out, start, tail + 0.01, vel, pan, [&](double t, int64_t) {
    // Frequency modulation: the index falls from 2.75 towards 0.45, so the strike is bright and
    // the sustain mellow. The division by 2 PI turns the modulator from radians into the cycles
    // that sine expects.
    double index = 2.3 * std::exp(-t / 0.2) + 0.45;
    double m = sine(hz * t) * index;
    double c = sine(hz * t + m / (2 * PI));
    double tine = 0.16 * sine(7.0 * hz * t) * std::exp(-t / 0.025);
    double amp = env_ad(t, 0.003, decay) * env_release(t, tail, 0.18);
    return (c + tine) * amp;
  });
}

void marimba(Buffer& out, double start, double hz, double vel, double pan) {
  // The bar takes no length and rings for five decays, down to under 1 percent. Four times the
  // frequency halves the decay, so 1568 Hz gets 0.25 s.
  double decay = 0.5 * std::pow(392.0 / hz, 0.5);
  render(out, start, decay * 5, vel, pan, [&](double t, int64_t) {
    double v = sine(hz * t) * std::exp(-t / decay) +
               0.3 * sine(3.93 * hz * t) * std::exp(-t / (decay * 0.18)) +
               0.08 * sine(9.2 * hz * t) * std::exp(-t / 0.012);
    return v * std::min(1.0, t / 0.0015);
  });
}

void pluck(Buffer& out, double start, double length, double hz, double vel, double pan,
           uint64_t seed) {
  Rng rng(seed);
  double period = RATE / hz;
  // Four spare samples keep the first delayed read, including its neighbour at p0 - 1, inside the
  // seeded noise.
  int size = static_cast<int>(period) + 4;
  std::vector<double> line(size, 0.0);
  // Harder notes start from brighter noise: a velocity of 0.5 gives a 3100 Hz cutoff.
  OnePole tone = OnePole::lowpass(1800 + 2600 * vel);
  for (int i = 0; i < size; ++i) line[i] = tone.process(rng.noise());
  // The averaging in the loop hardly damps a constant offset, so the mean is removed before it can
  // circulate.
  double mean = 0;
  for (double v : line) mean += v / size;
  for (double& v : line) v -= mean;
  double tail = length + 0.9;
  double decay = std::pow(0.001, 1.0 / (2.2 * hz));  // about 2.2 s to -60 dB
  std::vector<double> hist(static_cast<size_t>(tail * RATE) + size + 4, 0.0);
  for (int i = 0; i < size; ++i) hist[i] = line[i];
  int64_t first = static_cast<int64_t>(std::llround(start * RATE));
  int64_t count = static_cast<int64_t>(tail * RATE);
  double d = period;
  for (int64_t n = 0; n < count; ++n) {
    int64_t w = n + size;
    // The fraction keeps the pitch from snapping to a whole number of samples. With a period of
    // 100.25 and w at 104, pos is 3.75, so a takes a quarter of sample 3 and three quarters of
    // sample 4. Averaging with b, one sample earlier, dulls the high partials on each trip.
    double pos = w - d;  // fractional read of one period back, then a two-tap average
    int64_t p0 = static_cast<int64_t>(std::floor(pos));
    double f = pos - p0;
    auto at = [&](int64_t k) { return k >= 0 ? hist[k] : 0.0; };
    double a = at(p0) * (1 - f) + at(p0 + 1) * f;
    double b = at(p0 - 1) * (1 - f) + at(p0) * f;
    hist[w] = decay * 0.5 * (a + b);
    double t = static_cast<double>(n) / RATE;
    // After the length only the output is damped; the string's history keeps running untouched.
    double v =
        hist[w] * env_release(t, tail, 0.25) * (t < length ? 1.0 : std::exp(-(t - length) / 0.12));
    out.add_mono(first + n, v * vel * 1.3, pan);
  }
}

void bass(Buffer& out, double start, double length, double hz, double vel, double pan) {
  double tail = length + 0.06;
  Biquad lp = Biquad::lowpass(900);
  render(out, start, tail, vel, pan, [&](double t, int64_t) {
    double v = sine(hz * t) + 0.3 * sine(2 * hz * t) * std::exp(-t / 0.25) +
               0.12 * wave(Wave::TRIANGLE, 3 * hz * t) * std::exp(-t / 0.1);
    // Only 70 percent of the level decays. The other 30 percent holds, so a long note stays
    // present until its release.
    double amp = env_ad(t, 0.006, 1.1) * 0.7 + 0.3 * std::min(1.0, t / 0.006);
    amp *= env_release(t, tail, 0.06);
    // The saturation comes before the envelope, so the tone keeps its drive as the note fades. The
    // low-pass then rounds off the harmonics it adds.
    return lp.process(std::tanh(v * 1.2) * amp);
  });
}

void pad(Buffer& out, double start, double length, double hz, double vel, double pan) {
  double tail = length + 0.7;
  Biquad lp = Biquad::lowpass(std::min(2400.0, hz * 5), 0.6);
  // Two saws detuned by 0.35 percent either way beat slowly, about 1.5 times a second at 220 Hz.
  // The separate starting phases keep them from lining up at the first sample.
  Osc a, b, c;
  a.phase = 0.13;
  b.phase = 0.61;
  c.phase = 0.37;
  render(out, start, tail, vel, pan, [&](double t, int64_t) {
    double v = a.next(Wave::SAW, hz * 0.9965) + b.next(Wave::SAW, hz * 1.0035) +
               0.6 * c.next(Wave::TRIANGLE, hz * 0.5);
    double amp = std::min(1.0, t / 0.45) * env_release(t, tail, 0.7);
    return lp.process(v) * amp * 0.4;
  });
}

void bell(Buffer& out, double start, double hz, double vel, double pan) {
  // The three tables are read by the same index, one entry per partial. Higher partials fade
  // faster, so the strike is bright and the hum is left. No length is taken: a short note rings as
  // long as a long one.
  static const double RATIOS[] = {1.0, 2.0, 2.76, 5.40, 8.93};
  static const double AMPS[] = {1.0, 0.25, 0.45, 0.2, 0.08};
  static const double DECAYS[] = {1.1, 0.6, 0.45, 0.2, 0.08};
  render(out, start, 3.5, vel, pan, [&](double t, int64_t) {
    double v = 0;
    for (int k = 0; k < 5; ++k) v += AMPS[k] * sine(RATIOS[k] * hz * t) * std::exp(-t / DECAYS[k]);
    return v * std::min(1.0, t / 0.001) * 0.6;
  });
}

void flute(Buffer& out, double start, double length, double hz, double vel, double pan,
           uint64_t seed) {
  Rng rng(seed);
  Biquad breath = Biquad::bandpass(hz * 2, 2.0);
  double tail = length + 0.12;
  Osc o;
  render(out, start, tail, vel, pan, [&](double t, int64_t) {
    // The vibrato waits 0.15 s and then grows over 0.3 s, so short notes stay straight.
    double vib =
        1.0 + 0.004 * std::sin(2 * PI * 5.2 * t) * std::min(1.0, std::max(0.0, t - 0.15) / 0.3);
    double v = o.next(Wave::SINE, hz * vib) + 0.18 * wave(Wave::TRIANGLE, 2 * hz * t) +
               0.08 * wave(Wave::SINE, 3 * hz * t);
    double amp = std::min(1.0, t / 0.05) * env_release(t, tail, 0.12);
    return (v + breath.process(rng.noise()) * 0.25) * amp * 0.8;
  });
}

void drum(Buffer& out, Instrument kind, double start, double vel, double pan, uint64_t seed) {
  Rng rng(seed);
  switch (kind) {
    case Instrument::KICK: {
      double phase = 0;
      render(out, start, 0.4, vel, pan, [&](double t, int64_t) {
        // The pitch drops from 123 towards 48 Hz.
        double hz = 48 + 75 * std::exp(-t / 0.03);
        phase += hz / RATE;
        return sine(phase) * std::exp(-t / 0.14) * std::min(1.0, t / 0.001);
      });
      break;
    }
    case Instrument::SHAKER: {
      Biquad hp = Biquad::highpass(5200, 0.8);
      render(out, start, 0.09, vel, pan, [&](double t, int64_t) {
        double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.025);
        return hp.process(rng.noise()) * env;
      });
      break;
    }
    case Instrument::HAT: {
      Biquad hp = Biquad::highpass(7500, 0.7);
      render(out, start, 0.06, vel, pan,
             [&](double t, int64_t) { return hp.process(rng.noise()) * std::exp(-t / 0.014); });
      break;
    }
    case Instrument::RIM: {
      Biquad bp = Biquad::bandpass(1700, 6);
      render(out, start, 0.08, vel, pan, [&](double t, int64_t) {
        double v = sine(1750 * t) * std::exp(-t / 0.012) + bp.process(rng.noise()) * 0.8;
        return v * std::exp(-t / 0.02);
      });
      break;
    }
    case Instrument::BRUSH: {
      Biquad bp = Biquad::bandpass(3200, 0.9);
      render(out, start, 0.25, vel, pan, [&](double t, int64_t) {
        return bp.process(rng.noise()) * std::min(1.0, t / 0.01) * std::exp(-t / 0.07);
      });
      break;
    }
    case Instrument::CLAP: {
      Biquad bp = Biquad::bandpass(1400, 1.2);
      render(out, start, 0.22, vel, pan, [&](double t, int64_t) {
        // Three quick bursts then a short room.
        double bursts = 0;
        // The bursts start at 0, 9 and 18 ms. The check on tk is needed because the exponential of
        // a burst that has not begun would be huge, about 90 for the third at t = 0.
        for (int k = 0; k < 3; ++k) {
          double tk = t - k * 0.009;
          if (tk >= 0) bursts += std::exp(-tk / 0.004);
        }
        double env = bursts * 0.6 + std::exp(-t / 0.05) * 0.5;
        return bp.process(rng.noise()) * env;
      });
      break;
    }
    // A kind without a case here adds no sound.
    default:
      break;
  }
}

}  // namespace

// Marimba and bell ignore the length, and the drums ignore both length and pitch. Any instrument
// not listed goes to the drums.
void play_note(Buffer& out, Instrument instrument, double start, double length, double hz,
               double velocity, double pan, uint64_t seed) {
  switch (instrument) {
    case Instrument::EPIANO:
      epiano(out, start, length, hz, velocity, pan);
      break;
    case Instrument::MARIMBA:
      marimba(out, start, hz, velocity, pan);
      break;
    case Instrument::PLUCK:
      pluck(out, start, length, hz, velocity, pan, seed);
      break;
    case Instrument::BASS:
      bass(out, start, length, hz, velocity, pan);
      break;
    case Instrument::PAD:
      pad(out, start, length, hz, velocity, pan);
      break;
    case Instrument::BELL:
      bell(out, start, hz, velocity, pan);
      break;
    case Instrument::FLUTE:
      flute(out, start, length, hz, velocity, pan, seed);
      break;
    default:
      drum(out, instrument, start, velocity, pan, seed);
      break;
  }
}

}  // namespace velmor::synth
