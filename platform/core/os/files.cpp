// The game's files through the player's storage: read as they are, and
// written whole (a save replaces the old file only when every step succeeded).
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/core/system.h"
#include "platform/include/file.h"

struct platform::OpenFile {
  platform::Storage* storage = nullptr;  // the storage it was opened in
  int reading = -1;                      // the storage's file number of a file read; -1 once closed
  std::unique_ptr<platform::Storage::Replacement> replacement;  // of a file written
  std::u16string gamePath;  // as the game named it, for the trace
  std::string path;         // the file read, or the file the written one replaces

  OpenFile() = default;
  // A file left open when the platform is made anew (between tests): what a
  // save wrote is thrown away and the old file stays.
  ~OpenFile() {
    if (reading >= 0) {
      storage->CloseReading(reading);
    }
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

namespace {

using platform::OpenFile;
using platform::Sys;

OpenFile* Lookup(HANDLE handle) {
  const auto& open = Sys().files.open;
  const auto found = open.find(handle);
  return found != open.end() ? found->second.get() : nullptr;
}

HANDLE Keep(std::shared_ptr<OpenFile> file) {
  HANDLE handle = file.get();
  Sys().files.open.emplace(handle, std::move(file));
  return handle;
}

// The game history, read and written around every game's end: like the
// options file it stays out of the trace, so that a game's trace shows the
// design's files alone.
constexpr char16_t kUntracedName[] = u"\\history.txt";

void Trace(const char* kind, const std::u16string& gamePath, bool ok) {
  if (gamePath.empty()) {
    return;  // a file of the platform's own, not one the game opened
  }
  const std::u16string untraced = kUntracedName;
  if (gamePath.size() >= untraced.size() &&
      gamePath.compare(gamePath.size() - untraced.size(), untraced.size(), untraced) == 0) {
    return;
  }
  platform::RecordEffect(std::string("file ") + kind + " " + platform::QuoteForTrace(gamePath) +
                         (ok ? " ok" : " fail"));
}

HANDLE OpenForReading(const std::u16string& gamePath) {
  platform::Storage& storage = platform::CurrentStorage();
  const auto path = platform::ResolveReadPath(gamePath);
  const int reading = path ? storage.OpenForReading(*path) : -1;
  Trace("read", gamePath, reading >= 0);
  if (reading < 0) {
    return INVALID_HANDLE_VALUE;
  }
  auto file = std::make_shared<OpenFile>();
  file->storage = &storage;
  file->reading = reading;
  file->gamePath = gamePath;
  file->path = *path;
  return Keep(std::move(file));
}

HANDLE OpenForReplacing(const std::u16string& gamePath) {
  platform::Storage& storage = platform::CurrentStorage();
  const auto path = platform::ResolveWritePath(gamePath);
  auto replacement = path ? storage.StartReplacing(*path, 0666) : nullptr;
  if (!replacement) {
    Trace("write", gamePath, false);
    return INVALID_HANDLE_VALUE;
  }
  auto file = std::make_shared<OpenFile>();
  file->storage = &storage;
  file->replacement = std::move(replacement);
  file->gamePath = gamePath;
  file->path = *path;
  return Keep(std::move(file));
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition,
                   DWORD, HANDLE) {
  const std::u16string gamePath = platform::ToU16(path);
  if (access == GENERIC_READ && disposition == OPEN_EXISTING) {
    return OpenForReading(gamePath);
  }
  if (access == GENERIC_WRITE && disposition == CREATE_ALWAYS) {
    return OpenForReplacing(gamePath);
  }
  // No other way of opening is used by the game.
  Trace((access & GENERIC_WRITE) != 0 ? "write" : "read", gamePath, false);
  return INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* countRead, void*) {
  if (countRead != nullptr) {
    *countRead = 0;
  }
  OpenFile* file = Lookup(handle);
  if (file == nullptr || file->reading < 0 || (buffer == nullptr && count > 0)) {
    return FALSE;
  }
  DWORD total = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (total < count) {
    const long got = file->storage->Read(file->reading, bytes + total, count - total);
    if (got < 0) {
      return FALSE;
    }
    if (got == 0) {
      break;  // end of the file: success with what was there
    }
    total += static_cast<DWORD>(got);
  }
  if (countRead != nullptr) {
    *countRead = total;
  }
  return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* countWritten, void*) {
  if (countWritten != nullptr) {
    *countWritten = 0;
  }
  OpenFile* file = Lookup(handle);
  if (file == nullptr || !file->replacement || (buffer == nullptr && count > 0)) {
    return FALSE;
  }
  if (!file->replacement->Write(buffer, count)) {
    return FALSE;
  }
  if (countWritten != nullptr) {
    *countWritten = count;
  }
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  auto& open = Sys().files.open;
  const auto found = open.find(handle);
  if (found == open.end()) {
    return FALSE;
  }
  const std::shared_ptr<OpenFile> file = std::move(found->second);
  open.erase(found);
  bool ok = true;
  if (file->replacement) {
    ok = file->replacement->Commit();
    Trace("write", file->gamePath, ok);
  }
  return ok ? TRUE : FALSE;
}

DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD) {
  const OpenFile* file = Lookup(handle);
  if (file == nullptr) {
    return 0;
  }
  const std::u16string name = platform::FromUtf8(file->path);
  if (path == nullptr || name.size() >= size) {
    return static_cast<DWORD>(name.size() + 1);
  }
  name.copy(path, name.size());
  path[name.size()] = 0;
  return static_cast<DWORD>(name.size());
}

void OutputDebugStringW(LPCWSTR text) {
  const std::string line = platform::ToUtf8(platform::ToU16(text));
  platform::RecordEffect("debug " + platform::QuoteForTrace(platform::ToU16(text)));
  std::fprintf(stderr, "%s%s", line.c_str(), !line.empty() && line.back() == '\n' ? "" : "\n");
  std::fflush(stderr);
}
