// A sound file as a player's file, through the game's own way to the
// speaker: PlaySoundW finds it in the player's folder and hands it to the
// audio, which here is the desktop's loader (SDL's WAV reader and its
// conversion to the device's format, as DesktopAudio plays it), with no
// device opened.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/backend.h"
#include "platform/include/sound.h"
#include "platform/sdl/desktop_audio.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Device formats a desktop may offer: the game's own, and a common other.
SDL_AudioSpec DeviceFormat(bool ours) {
  SDL_AudioSpec format{};
  format.freq = ours ? 22050 : 48000;
  format.format = ours ? AUDIO_S16SYS : AUDIO_F32SYS;
  format.channels = ours ? 1 : 2;
  return format;
}

class LoadingAudio : public platform::Audio {
 public:
  void Play(const std::string& file) override {
    const SDL_AudioSpec device = DeviceFormat(ours);
    const std::vector<Uint8> samples = sdl::LoadSamples(platform::CurrentStorage(), file, device);
    // No more than the longest sound played, in the device's format, with
    // a little room for the conversion's rounding.
    const std::size_t perSecond = static_cast<std::size_t>(device.freq) * device.channels *
                                  SDL_AUDIO_BITSIZE(device.format) / 8;
    if (samples.size() > (sdl::kLongestSoundSeconds + 1) * perSecond) {
      std::abort();
    }
  }
  bool ours = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static LoadingAudio audio;
  fuzzing::WriteGameFile("ding.wav", data, size);
  audio.ours = size % 2 == 0;
  platform::Backend backend;
  backend.audio = &audio;
  platform::InstallBackend(backend);
  PlaySoundW(u"\\Program Files\\Tirvo\\ding.wav", nullptr, SND_ASYNC);
  platform::InstallBackend(platform::Backend{});
  return 0;
}
