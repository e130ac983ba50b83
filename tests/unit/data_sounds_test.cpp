// The sounds the build makes: each a RIFF/WAVE file of 16-bit PCM, mono,
// 22050 Hz, shorter than two seconds, audible, not clipped, and starting and
// ending softly so that playing it gives no click. All are about equally
// loud, and the voices carry no harsh top.
#include <gtest/gtest.h>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

struct WavFile {
  bool riff = false;
  std::uint16_t format = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
  std::uint32_t sampleRate = 0, byteRate = 0;
  bool hasFormat = false, hasData = false;
  std::vector<std::int16_t> samples;
};

std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Reads the chunks of a RIFF/WAVE file; fields stay unset when missing or cut.
WavFile ParseWav(const std::string& bytes) {
  WavFile wav;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return wav;
  wav.riff = Le(bytes, 4, 4) == bytes.size() - 8;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = Le(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) break;
    if (id == "fmt " && size >= 16) {
      wav.format = static_cast<std::uint16_t>(Le(bytes, body, 2));
      wav.channels = static_cast<std::uint16_t>(Le(bytes, body + 2, 2));
      wav.sampleRate = Le(bytes, body + 4, 4);
      wav.byteRate = Le(bytes, body + 8, 4);
      wav.blockAlign = static_cast<std::uint16_t>(Le(bytes, body + 12, 2));
      wav.bitsPerSample = static_cast<std::uint16_t>(Le(bytes, body + 14, 2));
      wav.hasFormat = true;
    } else if (id == "data" && size % 2 == 0) {
      for (std::size_t i = 0; i < size; i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(Le(bytes, body + i, 2)));
      wav.hasData = true;
    }
    at = body + size + (size & 1);
  }
  return wav;
}

WavFile LoadSound(const std::string& name) {
  std::ifstream file(std::string(TIRVO_DATA_OUTPUT_DIR) + "/" + name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseWav(bytes);
}

// RMS level of the whole sound, in dB below full scale.
double RmsDb(const std::vector<std::int16_t>& samples) {
  double energy = 0.0;
  for (std::int16_t s : samples) energy += static_cast<double>(s) * s;
  return 10.0 * std::log10(energy / static_cast<double>(samples.size()) / (32768.0 * 32768.0));
}

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step =
        std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1.0;
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
}

// The share of the sound's energy above `cutoff` Hz, in dB: Hann-windowed
// frames of 1024 samples, half overlapping, their power spectra summed.
double EnergyAboveDb(const std::vector<std::int16_t>& samples, double rate, double cutoff) {
  constexpr std::size_t kFrame = 1024;
  double total = 0.0, above = 0.0;
  std::vector<std::complex<double>> frame(kFrame);
  for (std::size_t start = 0; start + kFrame <= samples.size(); start += kFrame / 2) {
    for (std::size_t j = 0; j < kFrame; ++j) {
      const double window =
          0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / kFrame);
      frame[j] = window * samples[start + j];
    }
    Fft(frame);
    for (std::size_t k = 0; k <= kFrame / 2; ++k) {
      const double power = std::norm(frame[k]);
      total += power;
      if (static_cast<double>(k) * rate / kFrame > cutoff) above += power;
    }
  }
  return 10.0 * std::log10(above / total + 1e-30);
}

class GeneratedSound : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedSound, IsShortMonoPcmAtTheGamesRateAndLevel) {
  const WavFile wav = LoadSound(GetParam());

  ASSERT_TRUE(wav.riff) << "not a RIFF/WAVE file of consistent size";
  ASSERT_TRUE(wav.hasFormat);
  ASSERT_TRUE(wav.hasData);
  EXPECT_EQ(wav.format, 1) << "not PCM";
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sampleRate, 22050u);
  EXPECT_EQ(wav.bitsPerSample, 16);
  EXPECT_EQ(wav.blockAlign, 2);
  EXPECT_EQ(wav.byteRate, 44100u);

  const double seconds = static_cast<double>(wav.samples.size()) / 22050.0;
  EXPECT_LT(seconds, 2.0);
  EXPECT_GT(seconds, 0.3) << "too short to be heard as a sound";

  int peak = 0;
  for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  const double peakDb = 20.0 * std::log10(peak / 32768.0);
  const double rmsDb = RmsDb(wav.samples);
  EXPECT_LT(peakDb, -1.0) << "too close to clipping";
  EXPECT_GT(rmsDb, -24.0) << "too quiet";
  EXPECT_LT(rmsDb, -14.0) << "too loud beside the desktop's own sounds";

  // Soft ends: the sound rises from silence over its first millisecond and
  // has died away in its last ten, so it neither starts nor stops on a click.
  const std::size_t start = 22, end = 220;
  ASSERT_GT(wav.samples.size(), start + end);
  int startPeak = 0, endPeak = 0;
  for (std::size_t i = 0; i < start; ++i)
    startPeak = std::max(startPeak, std::abs(static_cast<int>(wav.samples[i])));
  for (std::size_t i = wav.samples.size() - end; i < wav.samples.size(); ++i)
    endPeak = std::max(endPeak, std::abs(static_cast<int>(wav.samples[i])));
  EXPECT_LT(startPeak, peak / 5) << "starts with a click";
  EXPECT_LT(endPeak, peak / 20) << "ends with a click";
}

INSTANTIATE_TEST_SUITE_P(AllSounds, GeneratedSound,
                         testing::Values("ding.wav", "ahooga.wav", "chimes.wav", "ow.wav",
                                         "fogblast.wav", "clap.wav", "nope.wav"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// A player sets the volume once: no sound may be much louder than another.
TEST(GeneratedSounds, AreAllAboutEquallyLoud) {
  double quietest = 0.0, loudest = -200.0;
  std::string levels;
  for (const char* name :
       {"ding.wav", "ahooga.wav", "chimes.wav", "ow.wav", "fogblast.wav", "clap.wav", "nope.wav"}) {
    const WavFile wav = LoadSound(name);
    ASSERT_FALSE(wav.samples.empty()) << name;
    const double level = RmsDb(wav.samples);
    quietest = std::min(quietest, level);
    loudest = std::max(loudest, level);
    levels += std::string(" ") + name + " " + std::to_string(level);
  }
  // Printed on every run: the figures docs/faithfulness.md gives.
  std::printf("RMS levels in dBFS:%s\n", levels.c_str());
  EXPECT_LE(loudest - quietest, 3.0) << "RMS levels in dBFS:" << levels;
}

// The horn, the "ow" and the foghorn are voices: their harmonics fade out
// by 5 kHz, so nothing of them lies above it, where a top would buzz.
TEST(GeneratedSounds, VoicesHaveNoHarshTop) {
  for (const char* name : {"ahooga.wav", "ow.wav", "fogblast.wav"}) {
    const WavFile wav = LoadSound(name);
    ASSERT_GT(wav.samples.size(), 4096u) << name;
    const double above = EnergyAboveDb(wav.samples, wav.sampleRate, 5000.0);
    const std::string sound = name;
    RecordProperty(sound.substr(0, sound.find('.')) + "_db_above_5khz", std::to_string(above));
    EXPECT_LT(above, -60.0) << name;
  }
}

}  // namespace
