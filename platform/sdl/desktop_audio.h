// Sound on the desktop: one sound at a time, started at once, replacing the
// one before. Without an audio device the game is simply silent. Nothing of
// the desktop's audio is touched until the first sound: a game that plays
// none has no audio thread.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/backend.h"

namespace sdl {

// The longest sound played: a file that holds more (a few bytes at a very low
// rate can stand for hours) is refused before it is converted.
constexpr std::size_t kLongestSoundSeconds = 60;

// The samples of a WAV file in the device's format; empty when the file
// can't be played: unreadable, broken, larger than a sound file may be, or
// longer than a sound may last.
std::vector<Uint8> LoadSamples(platform::Storage& storage, const std::string& file,
                               const SDL_AudioSpec& device);

class DesktopAudio : public platform::Audio {
 public:
  DesktopAudio() = default;
  ~DesktopAudio() override;
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  // Hands the file to the sound thread (started with a sound when none
  // runs) and returns at once.
  void Play(const std::string& file) override;

 private:
  using Clock = std::chrono::steady_clock;

  // The sound thread: starts SDL's audio, loads, converts and queues what
  // Play asked for, and closes the device and SDL's audio a little after the
  // last sound ends, then ends itself, so that a silent game has no audio
  // thread. The next sound starts it again.
  void Run();
  void Start(platform::Storage& storage, const std::string& file);
  bool OpenDevice();
  void CloseDevice();
  // The file's samples in the device's format, read once per file from the
  // player's storage.
  const std::vector<Uint8>* Samples(platform::Storage& storage, const std::string& file);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::string> request_;
  platform::Storage* storage_ = nullptr;  // the storage of the game that asked
  bool stopping_ = false;
  bool running_ = false;  // the sound thread runs and will look at request_
  std::thread thread_;

  // Owned by the sound thread.
  bool audioStarted_ = false;  // SDL's audio is initialised
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec format_{};  // what the device plays, once it has been opened
  bool deviceFailed_ = false;
  Clock::time_point closeAt_{};
  std::map<std::string, std::vector<Uint8>> cache_;
};

}  // namespace sdl
