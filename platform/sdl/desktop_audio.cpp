// Sound over SDL's audio queue, fed from a thread of its own.
#include "platform/sdl/desktop_audio.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace sdl {

namespace {

// The game's sounds are made at this rate, mono, 16 bits; the device may
// offer something else, and the sounds are converted to it.
constexpr int kPreferredRate = 22050;
// How long the device stays open after a sound ends, for the next one.
constexpr auto kLinger = std::chrono::milliseconds(1500);

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
  return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

// ALSA's library reports every step of a failed search for a device on
// standard error, a line each. Its reports go nowhere while SDL looks for a
// device: the game says in one line of its own when there is none.
void QuietAlsaReport(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  // SDL loads the library when its audio starts; loaded here first, it is
  // the same library, and its report handler is set before SDL calls it.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) {
    return;  // no ALSA: nothing to quiet
  }
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(QuietAlsaReport);
  }
  // The library stays loaded: SDL and its handler use it from now on.
}

}  // namespace

DesktopAudio::~DesktopAudio() {
  if (!thread_.joinable()) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DesktopAudio::Play(const std::string& file) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    request_ = file;  // a sound not yet started is replaced as well
    storage_ = &platform::CurrentStorage();
    if (running_) {
      wake_.notify_all();
      return;
    }
    running_ = true;
  }
  // The thread of an earlier sound has ended (or is ending) with its device.
  if (thread_.joinable()) {
    thread_.join();
  }
  thread_ = std::thread([this] { Run(); });
}

void DesktopAudio::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) {
      break;
    }
    if (request_) {
      const std::string file = std::move(*request_);
      request_.reset();
      platform::Storage* storage = storage_;
      lock.unlock();
      Start(*storage, file);
      lock.lock();
      continue;
    }
    if (device_ == 0) {
      // Nothing plays and the device is closed: the thread ends until the
      // next sound.
      running_ = false;
      return;
    }
    if (Clock::now() >= closeAt_) {
      if (SDL_GetQueuedAudioSize(device_) > 0) {
        closeAt_ = Clock::now() + kLinger;
        continue;
      }
      lock.unlock();
      CloseDevice();
      lock.lock();
      continue;
    }
    wake_.wait_until(lock, closeAt_);
  }
  lock.unlock();
  CloseDevice();
}

void DesktopAudio::Start(platform::Storage& storage, const std::string& file) {
  if (!OpenDevice()) {
    return;
  }
  const std::vector<Uint8>* samples = Samples(storage, file);
  if (samples == nullptr) {
    return;  // can't be played: skipped, and what plays goes on
  }
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples->data(), static_cast<Uint32>(samples->size()));
  SDL_PauseAudioDevice(device_, 0);
  const int bytesPerSecond =
      format_.freq * format_.channels * static_cast<int>(SDL_AUDIO_BITSIZE(format_.format) / 8);
  const auto length = std::chrono::milliseconds(
      bytesPerSecond > 0 ? static_cast<long long>(samples->size()) * 1000 / bytesPerSecond : 0);
  closeAt_ = Clock::now() + length + kLinger;
}

bool DesktopAudio::OpenDevice() {
  if (device_ != 0) {
    return true;
  }
  if (deviceFailed_) {
    return false;
  }
  // SDL's audio watches for devices with a thread of its own (and wakes
  // often when no sound server answers): it runs only while a sound may play.
  if (!audioStarted_) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      deviceFailed_ = true;
      std::fprintf(stderr, "tirvo: no sound (%s); the game plays on in silence\n", SDL_GetError());
      return false;
    }
    audioStarted_ = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kPreferredRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device_ == 0) {
    deviceFailed_ = true;  // no device: the game stays silent from now on
    std::fprintf(stderr, "tirvo: no sound device (%s); the game plays on in silence\n",
                 SDL_GetError());
    CloseDevice();
    return false;
  }
  if (!SameFormat(obtained, format_)) {
    cache_.clear();
  }
  format_ = obtained;
  return true;
}

void DesktopAudio::CloseDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (audioStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
  }
}

namespace {

// Whether every chunk of a RIFF WAVE file lies within the file. A chunk that
// claims more than the file holds (up to 4 GB in a few bytes) would have
// SDL's reader reserve all it claims before it finds the file short.
bool ChunksFit(const std::string& file) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  const std::size_t size = file.size();
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    return false;
  }
  std::size_t at = 12;
  while (size - at >= 8) {
    const std::size_t length = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) |
                               (static_cast<std::size_t>(bytes[at + 7]) << 24);
    if (length > size - at - 8) {
      return false;
    }
    at += 8 + length + (length & 1);
    if (at >= size) {
      break;
    }
  }
  return true;
}

}  // namespace

std::vector<Uint8> LoadSamples(platform::Storage& storage, const std::string& file,
                               const SDL_AudioSpec& device) {
  // Read whole through the player's storage, at most a sound's size, then
  // checked before SDL's reader sees it.
  std::string bytes;
  if (storage.ReadWhole(file, static_cast<std::size_t>(platform::kLargestSoundFile), &bytes) !=
          platform::Storage::ReadResult::Read ||
      !ChunksFit(bytes)) {
    return {};
  }
  SDL_AudioSpec waveFormat{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                     &waveFormat, &data, &length) == nullptr) {
    return {};
  }
  const std::size_t frame =
      static_cast<std::size_t>(SDL_AUDIO_BITSIZE(waveFormat.format) / 8) * waveFormat.channels;
  if (length == 0 || frame == 0 || waveFormat.freq <= 0 ||
      length / frame > kLongestSoundSeconds * static_cast<std::size_t>(waveFormat.freq)) {
    SDL_FreeWAV(data);
    return {};
  }
  std::vector<Uint8> samples;
  SDL_AudioCVT conversion{};
  const int needed =
      SDL_BuildAudioCVT(&conversion, waveFormat.format, waveFormat.channels, waveFormat.freq,
                        device.format, device.channels, device.freq);
  if (needed == 0) {
    samples.assign(data, data + length);
  } else if (needed > 0) {
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * conversion.len_mult);
    std::memcpy(buffer.data(), data, length);
    conversion.buf = buffer.data();
    conversion.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&conversion) == 0) {
      buffer.resize(static_cast<std::size_t>(conversion.len_cvt));
      samples = std::move(buffer);
    }
  }
  SDL_FreeWAV(data);
  return samples;
}

const std::vector<Uint8>* DesktopAudio::Samples(platform::Storage& storage,
                                                const std::string& file) {
  if (auto found = cache_.find(file); found != cache_.end()) {
    return &found->second;
  }
  std::vector<Uint8> samples = LoadSamples(storage, file, format_);
  if (samples.empty()) {
    return nullptr;
  }
  return &cache_.emplace(file, std::move(samples)).first->second;
}

}  // namespace sdl
