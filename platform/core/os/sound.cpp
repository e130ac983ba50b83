// Sound effects through the backend's audio.
#include "platform/include/sound.h"

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/core/system.h"

BOOL PlaySoundW(LPCWSTR path, HMODULE, DWORD) {
  const std::u16string gamePath = platform::ToU16(path);
  platform::RecordEffect("sound " + platform::QuoteForTrace(gamePath));
  const auto file = platform::ResolveReadPath(gamePath);
  if (!file) {
    return FALSE;
  }
  // Only a regular file of a sound's size is handed on: opening anything
  // else could block, and a huge file would fill the memory.
  const long long size = platform::CurrentStorage().RegularFileSize(*file);
  if (size < 0 || size > platform::kLargestSoundFile) {
    return FALSE;
  }
  if (platform::Audio* audio = platform::CurrentBackend().audio) {
    audio->Play(*file);
  }
  return TRUE;
}
