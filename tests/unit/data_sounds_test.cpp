// The six sounds the build makes: each a RIFF/WAVE file of 16-bit PCM, mono,
// 22050 Hz, shorter than two seconds, audible, not clipped, and starting and
// ending softly so that playing it gives no click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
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
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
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

class GeneratedSound : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedSound, IsShortMonoPcmAtTheGamesRateAndLevel) {
  const std::string path = std::string(TIRVO_DATA_OUTPUT_DIR) + "/" + GetParam();
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path << " was not made";
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const WavFile wav = ParseWav(bytes);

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
  double energy = 0.0;
  for (std::int16_t s : wav.samples) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    energy += static_cast<double>(s) * s;
  }
  const double peakDb = 20.0 * std::log10(peak / 32768.0);
  const double rmsDb = 10.0 * std::log10(energy / static_cast<double>(wav.samples.size()) / (32768.0 * 32768.0));
  EXPECT_GT(peakDb, -6.0) << "too quiet";
  EXPECT_LT(peakDb, -1.0) << "too close to clipping";
  EXPECT_GT(rmsDb, -30.0) << "mostly silence";

  // Soft ends: the sound rises from silence over its first millisecond and
  // has died away in its last ten, so it neither starts nor stops on a click.
  const std::size_t start = 22, end = 220;
  ASSERT_GT(wav.samples.size(), start + end);
  int startPeak = 0, endPeak = 0;
  for (std::size_t i = 0; i < start; ++i) startPeak = std::max(startPeak, std::abs(static_cast<int>(wav.samples[i])));
  for (std::size_t i = wav.samples.size() - end; i < wav.samples.size(); ++i)
    endPeak = std::max(endPeak, std::abs(static_cast<int>(wav.samples[i])));
  EXPECT_LT(startPeak, peak / 5) << "starts with a click";
  EXPECT_LT(endPeak, peak / 20) << "ends with a click";
}

INSTANTIATE_TEST_SUITE_P(AllSounds, GeneratedSound,
                         testing::Values("ding.wav", "ahooga.wav", "chimes.wav", "ow.wav", "fogblast.wav",
                                         "clap.wav"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
