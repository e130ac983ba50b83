// Sound effects through the backend's audio.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/core/system.h"
#include "platform/include/sound.h"

BOOL PlaySoundW(LPCWSTR path, HMODULE, DWORD) {
  const std::u16string gamePath = platform::ToU16(path);
  platform::RecordEffect("sound " + platform::QuoteForTrace(gamePath));
  const auto file = platform::ResolveReadPath(gamePath);
  if (!file) {
    return FALSE;
  }
  // Only a regular file of a sound's size is handed on: opening anything
  // else could block, and a huge file would fill the memory.
  const int descriptor = platform::OpenRegularFile(*file);
  if (descriptor < 0) {
    return FALSE;
  }
  struct stat info {};
  const bool fits = fstat(descriptor, &info) == 0 && info.st_size <= platform::kLargestSoundFile;
  close(descriptor);
  if (!fits) {
    return FALSE;
  }
  if (platform::Audio* audio = platform::CurrentBackend().audio) {
    audio->Play(*file);
  }
  return TRUE;
}
