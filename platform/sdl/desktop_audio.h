// Sound on the desktop: one sound at a time, started at once, replacing the
// one before. Without an audio device the game is simply silent.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/backend.h"

namespace sdl {

class DesktopAudio : public platform::Audio {
 public:
  // Starts SDL's audio; when that fails the object stays silent.
  DesktopAudio();
  ~DesktopAudio() override;
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  // Hands the file to the sound thread and returns at once.
  void Play(const std::string& file) override;
  // The audio driver in use, or empty when the game is silent.
  std::string DriverName() const;

 private:
  using Clock = std::chrono::steady_clock;

  // The sound thread: loads, converts and queues what Play asked for, and
  // closes the device a little after the last sound ends, so that a silent
  // game keeps no audio thread busy.
  void Run();
  void Start(const std::string& file);
  bool OpenDevice();
  void CloseDevice();
  // The file's samples in the device's format, loaded once per file.
  const std::vector<Uint8>* Samples(const std::string& file);

  bool initialised_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::string> request_;
  bool stopping_ = false;
  std::thread thread_;

  // Owned by the sound thread.
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec format_{};  // what the device plays, once it has been opened
  bool deviceFailed_ = false;
  Clock::time_point closeAt_{};
  std::map<std::string, std::vector<Uint8>> cache_;
};

}  // namespace sdl
