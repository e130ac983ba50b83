// make_sounds: synthesises the sounds of Tirvo and writes them as WAV files.
//
//   make_sounds OUTPUT_DIR
//
// Every sound is 16-bit PCM, mono, 22050 Hz, shorter than two seconds, with
// soft starts and ends (no clicks). All are equally loud: each is scaled
// to the same RMS level, and the few short peaks of the applause that pass
// -3 dBFS are rounded off below -1.5 dBFS. The voices (horn, "ow", foghorn) keep no
// harmonics above 5 kHz, so none of them sounds harsh. The noise of the
// applause comes from a fixed seed, so every build makes the same bytes.
//
//   ding.wav      a small bell: a life won back, or sound switched on
//   ahooga.wav    an old car horn, "ah-OO-ga": five seconds left on the row
//   chimes.wav    four bells rising C-E-G-C: the word is solved
//   ow.wav        a falling voice-like "ow": the word is lost
//   fogblast.wav  a low foghorn: game over
//   clap.wav      a crowd applauding: a new high score
//   nope.wav      two short low buzzes: a row refused

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kLoudness = 0.1122;  // RMS of every sound: -19 dBFS
constexpr double kPeak = 0.8414;      // no sample beyond -1.5 dBFS
constexpr double kKnee = 0.7079;      // peaks above -3 dBFS are rounded off
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// A raised-cosine ramp from 0 to 1 over `length` seconds, evaluated at t.
double Ramp(double t, double length) {
  if (t <= 0.0) return 0.0;
  if (t >= length) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// Attack-hold-release envelope over a sound of `total` seconds.
double Envelope(double t, double total, double attack, double release) {
  return Ramp(t, attack) * Ramp(total - t, release);
}

// One struck partial: attack of a few milliseconds, then exponential decay.
double Struck(double t, double frequency, double decay, double phase = 0.0) {
  if (t < 0.0) return 0.0;
  return Ramp(t, 0.004) * std::exp(-t / decay) * std::sin(kTwoPi * frequency * t + phase);
}

// A bell of fundamental f: inharmonic partials with their own decays.
double Bell(double t, double f, double length) {
  struct Partial {
    double ratio, gain, decay;
  };
  static constexpr Partial partials[] = {
      {0.50, 0.20, 0.90},  // hum
      {1.00, 1.00, 0.70},  // prime
      {1.19, 0.25, 0.45},  // minor third
      {1.50, 0.20, 0.40},  // fifth
      {2.00, 0.35, 0.30},  // nominal
      {2.74, 0.15, 0.20}, {4.07, 0.06, 0.12},
  };
  double sum = 0.0;
  for (const Partial& p : partials) {
    double frequency = f * p.ratio;
    if (frequency < 0.45 * kRate) sum += p.gain * Struck(t, frequency, p.decay * length);
  }
  return sum;
}

// Weight of a harmonic at `frequency` through a vowel-like filter of two
// formants (centre frequencies f1, f2 in Hz).
double Formants(double frequency, double f1, double f2) {
  auto bump = [](double x, double centre, double width) {
    double d = (x - centre) / width;
    return std::exp(-d * d);
  };
  return 0.08 + bump(frequency, f1, 180.0) + 0.6 * bump(frequency, f2, 260.0);
}

// How much of a voice's harmonic at `frequency` is kept: all of it up to
// 3 kHz, fading out to nothing at 5 kHz. A voice or a horn heard across a
// room has no top above that; harmonics up to the Nyquist limit buzz.
double Mellow(double frequency) { return 1.0 - Ramp(frequency - 3000.0, 2000.0); }

// Additive voice: harmonics of a pitch that moves over time, shaped by
// formants that move too. `pitch`, `f1`, `f2` and `loudness` are functions of
// time in seconds; the result has `seconds` of samples.
Samples Voice(double seconds, const std::function<double(double)>& pitch,
              const std::function<double(double)>& f1, const std::function<double(double)>& f2,
              const std::function<double(double)>& loudness, double tilt) {
  Samples out(static_cast<std::size_t>(SampleCount(seconds)), 0.0);
  std::vector<double> phase(64, 0.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double p = pitch(t), a = f1(t), b = f2(t);
    double sum = 0.0;
    for (std::size_t k = 1; k < phase.size(); ++k) {
      double frequency = p * static_cast<double>(k);
      if (frequency >= 0.45 * kRate) break;
      phase[k] += kTwoPi * frequency / kRate;
      if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
      sum += std::pow(static_cast<double>(k), -tilt) * Formants(frequency, a, b) *
             Mellow(frequency) * std::sin(phase[k]);
    }
    out[i] = loudness(t) * sum;
  }
  return out;
}

// Linear interpolation through (time, value) points; flat outside them.
std::function<double(double)> Path(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](double t) {
    if (t <= points.front().first) return points.front().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (t <= points[i].first) {
        auto [t0, v0] = points[i - 1];
        auto [t1, v1] = points[i];
        double s = (t - t0) / (t1 - t0);
        s = s * s * (3.0 - 2.0 * s);  // smooth step between points
        return v0 + (v1 - v0) * s;
      }
    }
    return points.back().second;
  };
}

Samples Ding() {
  const double seconds = 1.4;
  Samples out(static_cast<std::size_t>(SampleCount(seconds)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    out[i] = Bell(t, 1318.5, 0.55) * Ramp(seconds - t, 0.25);  // E6
  }
  return out;
}

Samples Chimes() {
  const double seconds = 1.6;
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};  // C6 E6 G6 C7
  Samples out(static_cast<std::size_t>(SampleCount(seconds)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double sum = 0.0;
    for (int n = 0; n < 4; ++n)
      sum += (n == 3 ? 0.9 : 0.75) * Bell(t - 0.11 * n, notes[n], n == 3 ? 0.8 : 0.45);
    out[i] = sum * Ramp(seconds - t, 0.3);
  }
  return out;
}

Samples Ahooga() {
  // "a" at a low pitch, a swoop up to a held "OO", and a short dropping "ga".
  const double seconds = 1.05;
  auto pitch = Path(
      {{0.0, 170.0}, {0.10, 175.0}, {0.45, 330.0}, {0.78, 335.0}, {0.86, 260.0}, {1.05, 250.0}});
  auto f1 = Path(
      {{0.0, 750.0}, {0.12, 700.0}, {0.40, 380.0}, {0.78, 360.0}, {0.86, 650.0}, {1.05, 650.0}});
  auto f2 = Path({{0.0, 1250.0},
                  {0.12, 1200.0},
                  {0.40, 900.0},
                  {0.78, 880.0},
                  {0.86, 1150.0},
                  {1.05, 1150.0}});
  auto loud = [seconds](double t) {
    double dip =
        1.0 - 0.55 * std::exp(-std::pow((t - 0.815) / 0.03, 2.0));  // the "g" between OO and ga
    double wobble = 1.0 + 0.04 * std::sin(kTwoPi * 28.0 * t);       // horn buzz
    return Envelope(t, seconds, 0.03, 0.12) * dip * wobble;
  };
  return Voice(seconds, pitch, f1, f2, loud, 0.6);
}

Samples Ow() {
  // A voice sliding down, the vowel moving from "a" to "oo": "ow".
  const double seconds = 0.75;
  auto pitch = [](double t) {
    return 330.0 * std::pow(0.55, t / 0.75) * (1.0 + 0.012 * std::sin(kTwoPi * 5.5 * t));
  };
  auto f1 = Path({{0.0, 800.0}, {0.15, 760.0}, {0.6, 350.0}});
  auto f2 = Path({{0.0, 1300.0}, {0.15, 1250.0}, {0.6, 800.0}});
  auto loud = [seconds](double t) { return Envelope(t, seconds, 0.03, 0.35); };
  return Voice(seconds, pitch, f1, f2, loud, 1.1);
}

Samples Nope() {
  // Two short low buzzes, the second lower: "uh-uh", a row that is refused.
  const double seconds = 0.32;
  Samples out(static_cast<std::size_t>(SampleCount(seconds)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double sum = 0.0;
    const double starts[] = {0.0, 0.17};
    const double pitches[] = {247.0, 196.0};  // B3, G3
    for (int n = 0; n < 2; ++n) {
      double u = t - starts[n];
      if (u < 0.0 || u > 0.14) continue;
      double envelope = Envelope(u, 0.14, 0.01, 0.05);
      for (int k = 1; k <= 5; ++k) sum += envelope * std::sin(kTwoPi * pitches[n] * k * u) / k;
    }
    out[i] = sum;
  }
  return out;
}

Samples Fogblast() {
  // A deep diaphone: a low reedy tone that swells, holds and grunts down.
  const double seconds = 1.8;
  auto pitch = Path({{0.0, 92.0}, {0.2, 98.0}, {1.25, 98.0}, {1.75, 78.0}});
  auto f1 = [](double) { return 420.0; };
  auto f2 = [](double) { return 900.0; };
  auto loud = [seconds](double t) {
    double beat = 1.0 + 0.06 * std::sin(kTwoPi * 3.0 * t);
    return Envelope(t, seconds, 0.18, 0.55) * beat;
  };
  return Voice(seconds, pitch, f1, f2, loud, 1.2);
}

Samples Clap() {
  // Many hands: short, slightly filtered noise bursts at random times and
  // strengths, the crowd swelling in and dying away.
  const double seconds = 1.9;
  Samples out(static_cast<std::size_t>(SampleCount(seconds)), 0.0);
  // The engine's numbers are the same in every C++ library; the standard
  // distributions are not, so both are written out here: the browser game
  // makes these sounds with another library than the desktop's tools.
  std::mt19937 random(20240605u);
  const auto unit = [](std::mt19937& engine) { return engine() * (1.0 / 4294967296.0); };
  const auto noise = [&unit](std::mt19937& engine) {
    // Marsaglia's polar method, one value of each pair.
    for (;;) {
      const double u = 2.0 * unit(engine) - 1.0;
      const double v = 2.0 * unit(engine) - 1.0;
      const double s = u * u + v * v;
      if (s > 0.0 && s < 1.0) return u * std::sqrt(-2.0 * std::log(s) / s);
    }
  };
  const int claps = 300;
  for (int c = 0; c < claps; ++c) {
    double start = unit(random) * (seconds - 0.05);
    double strength = 0.35 + 0.65 * unit(random);
    double decay = 0.004 + 0.006 * unit(random);
    double brightness = 0.25 + 0.5 * unit(random);  // one-pole low-pass coefficient
    double low = 0.0, lower = 0.0;
    std::size_t first = static_cast<std::size_t>(start * kRate);
    int length = SampleCount(0.045);
    for (int j = 0; j < length && first + static_cast<std::size_t>(j) < out.size(); ++j) {
      double t = static_cast<double>(j) / kRate;
      double n = noise(random);
      low += brightness * (n - low);
      lower += 0.08 * (low - lower);
      double band = low - lower;  // band-pass: a palm, not a hiss
      out[first + static_cast<std::size_t>(j)] +=
          strength * Ramp(t, 0.0015) * std::exp(-t / decay) * band;
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    out[i] *= Envelope(t, seconds, 0.25, 0.6);
  }
  return out;
}

double Rms(const Samples& samples) {
  double energy = 0.0;
  for (double s : samples) energy += s * s;
  return std::sqrt(energy / static_cast<double>(samples.size()));
}

// A sample past the knee bends smoothly towards the ceiling and never
// reaches it; below the knee it is untouched.
double RoundOffPeak(double s) {
  const double size = std::fabs(s);
  if (size <= kKnee) return s;
  return std::copysign(kKnee + (kPeak - kKnee) * std::tanh((size - kKnee) / (kPeak - kKnee)), s);
}

// Brings the sound to the common loudness. Rounding off the peaks takes a
// little energy away, so the gain is found again until the level holds.
Samples Level(const Samples& raw) {
  Samples out = raw;
  double gain = kLoudness / Rms(raw);
  for (int pass = 0; pass < 8; ++pass) {
    for (std::size_t i = 0; i < raw.size(); ++i) out[i] = RoundOffPeak(raw[i] * gain);
    const double rms = Rms(out);
    if (std::fabs(20.0 * std::log10(rms / kLoudness)) < 0.05) break;
    gain *= kLoudness / rms;
  }
  return out;
}

// Levels the sound and writes 16-bit samples in a RIFF/WAVE file. Returns
// false when the sound is silent or the file cannot be written.
bool WriteWav(const std::string& folder, const char* name, const Samples& raw) {
  if (raw.empty() || Rms(raw) <= 0.0) return false;
  Samples samples = Level(raw);
  // The very ends are silent, so the sound neither starts nor stops on a click.
  samples.front() = 0.0;
  samples.back() = 0.0;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + samples.size() * 2);
  auto put16 = [&bytes](std::uint32_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  auto put32 = [&put16](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  auto tag = [&bytes](const char* text) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);  // bytes a second
  put16(2);          // bytes a frame
  put16(16);         // bits a sample
  tag("data");
  put32(dataBytes);
  for (double s : samples) {
    long value = std::lround(s * 32767.0);
    value = std::clamp(value, -32768L, 32767L);
    put16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))));
  }

  // Plain C files: the browser game runs this same code at start-up, where
  // the C++ streams would weigh more than the sounds themselves.
  const std::string path = folder + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) return false;
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  std::printf("%-14s %.2f s, RMS %.1f dBFS, peak %.1f dBFS\n", name,
              static_cast<double>(samples.size()) / kRate, 20.0 * std::log10(Rms(samples)),
              20.0 * std::log10(peak));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR [NAME.wav]\n");
    return 2;
  }
  // The folder and its missing parents.
  const std::string dir = argv[1];
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    mkdir(dir.substr(0, slash).c_str(), 0755);
  }
  mkdir(dir.c_str(), 0755);
  const std::pair<const char*, Samples (*)()> sounds[] = {
      {"ding.wav", Ding},         {"ahooga.wav", Ahooga}, {"chimes.wav", Chimes}, {"ow.wav", Ow},
      {"fogblast.wav", Fogblast}, {"clap.wav", Clap},     {"nope.wav", Nope},
  };
  // One sound by its name, or all of them.
  const std::string only = argc == 3 ? argv[2] : "";
  bool known = only.empty();
  for (const auto& [name, make] : sounds) {
    if (!only.empty() && only != name) {
      continue;
    }
    known = true;
    if (!WriteWav(dir, name, make())) {
      std::fprintf(stderr, "make_sounds: cannot write %s/%s\n", dir.c_str(), name);
      return 1;
    }
  }
  if (!known) {
    std::fprintf(stderr, "make_sounds: no sound is called %s\n", only.c_str());
    return 2;
  }
  return 0;
}
