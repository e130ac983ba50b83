// Files of the game's folder, with safe replacement of written files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/folders.h"
#include "platform/core/system.h"
#include "platform/include/file.h"

namespace {

// The address of this object is the handle the game holds. The object belongs to the set in
// OpenFiles until CloseHandle or CloseAllFiles deletes it.
struct OpenFile {
  int descriptor = -1;
  bool writing = false;
  bool failed = false;             // a write failed: the file must not replace the old one
  std::u16string gamePath;         // as the game named it, for the trace
  std::string temporaryPath;       // where the writes go
  std::string finalPath;           // the file read, or what the temporary file replaces at close
};

// The set is allocated once and not destroyed, so it stays usable while other static objects are
// torn down at exit.
std::set<OpenFile*>& OpenFiles() {
  static auto* files = new std::set<OpenFile*>();
  return *files;
}

platform::FileFault injectedFault = platform::FileFault::None;

// The handle is looked up by its address before anything is read through it, so null,
// INVALID_HANDLE_VALUE or a closed handle gives null here.
OpenFile* Lookup(HANDLE handle) {
  auto* file = static_cast<OpenFile*>(handle);
  return OpenFiles().count(file) != 0 ? file : nullptr;
}

void Trace(const char* kind, const std::u16string& gamePath, bool ok) {
  platform::RecordEffect(std::string("file ") + kind + " " + platform::QuoteForTrace(gamePath) +
                         (ok ? " ok" : " fail"));
}

HANDLE OpenForReading(const std::u16string& gamePath) {
  const auto path = platform::ResolveReadPath(gamePath);
  int descriptor = -1;
  if (path) {
    descriptor = open(path->c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Opening a directory for reading succeeds on POSIX systems, so the file type has to be
    // checked on the descriptor.
    if (descriptor >= 0 && (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))) {
      close(descriptor);
      descriptor = -1;
    }
  }
  Trace("read", gamePath, descriptor >= 0);
  if (descriptor < 0) {
    return INVALID_HANDLE_VALUE;
  }
  // A valid descriptor implies that the path was resolved, so it can be dereferenced here.
  auto* file = new OpenFile{descriptor, false, false, gamePath, {}, *path};
  OpenFiles().insert(file);
  return file;
}

HANDLE OpenForReplacing(const std::u16string& gamePath) {
  const auto path = platform::ResolveWritePath(gamePath);
  if (!path) {
    Trace("write", gamePath, false);
    return INVALID_HANDLE_VALUE;
  }
  // The temporary file sits beside its target so that the later rename stays within one file
  // system. mkostemp writes the chosen name over the X's in place, and that name is kept for the
  // rename or removal.
  std::string temporary = *path + ".XXXXXX";
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    Trace("write", gamePath, false);
    return INVALID_HANDLE_VALUE;
  }
  // mkostemp creates the file readable by its owner only, and the rename would carry that mode
  // over to the final file.
  fchmod(descriptor, 0644);
  // A successful open for writing is not traced yet; CloseHandle traces the outcome.
  auto* file = new OpenFile{descriptor, true, false, gamePath, temporary, *path};
  OpenFiles().insert(file);
  return file;
}

// A rename is a change to the folder, so the folder needs its own fsync for the new entry to
// survive a power loss. Failures here are ignored and do not affect the result of the close.
void SyncFolder(const std::string& filePath) {
  const auto slash = filePath.find_last_of('/');
  if (slash == std::string::npos) {
    return;
  }
  const int folder = open(filePath.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition,
                   DWORD, HANDLE) {
  const std::u16string gamePath = platform::ToU16(path);
  // The access is compared whole, not bit by bit, so GENERIC_READ and GENERIC_WRITE together match
  // neither branch and the open fails.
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
  if (file == nullptr || file->writing || (buffer == nullptr && count > 0)) {
    return FALSE;
  }
  DWORD total = 0;
  auto* bytes = static_cast<char*>(buffer);
  // One read may return fewer bytes than asked for, so the loop runs until the count is met or the
  // file ends. On an error countRead stays 0, even if some bytes already reached the buffer.
  while (total < count) {
    const ssize_t got = read(file->descriptor, bytes + total, count - total);
    if (got < 0 && errno == EINTR) {
      continue;
    }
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
  if (file == nullptr || !file->writing || (buffer == nullptr && count > 0)) {
    return FALSE;
  }
  if (injectedFault == platform::FileFault::Write) {
    // The mark outlasts this call: even if later writes succeed, CloseHandle will discard the
    // temporary file.
    file->failed = true;
    return FALSE;
  }
  DWORD total = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (total < count) {
    const ssize_t put = write(file->descriptor, bytes + total, count - total);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes counts as a failure too, otherwise the loop could spin without
    // progress.
    if (put <= 0) {
      file->failed = true;
      return FALSE;
    }
    total += static_cast<DWORD>(put);
  }
  if (countWritten != nullptr) {
    *countWritten = total;
  }
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) {
    return FALSE;
  }
  // The handle leaves the set first, so it is dead from here on even when the close reports FALSE.
  OpenFiles().erase(file);
  bool ok = true;
  if (file->writing) {
    ok = !file->failed && injectedFault != platform::FileFault::Commit;
    // The calls stand to the left of && so that they run even when ok is already false; swapped, a
    // failed write would leave the descriptor open.
    ok = (fsync(file->descriptor) == 0) && ok;
    ok = (close(file->descriptor) == 0) && ok;
    // The rename comes only after the data is synced and closed. Until then the old file stays
    // whole under its name, and on a failure it remains as it was.
    if (ok && rename(file->temporaryPath.c_str(), file->finalPath.c_str()) != 0) {
      ok = false;
    }
    if (ok) {
      SyncFolder(file->finalPath);
    } else {
      unlink(file->temporaryPath.c_str());
    }
    Trace("write", file->gamePath, ok);
  } else {
    close(file->descriptor);
  }
  delete file;
  return ok ? TRUE : FALSE;
}

DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD) {
  const OpenFile* file = Lookup(handle);
  if (file == nullptr) {
    return 0;
  }
  const std::u16string name = platform::FromUtf8(file->finalPath);
  // The result has two meanings: the length without the terminator on success, or the size needed
  // with it when the buffer is too small. For a name of 4 units, size 4 returns 5 and copies
  // nothing, while size 5 returns 4.
  if (path == nullptr || name.size() >= size) {
    return static_cast<DWORD>(name.size() + 1);
  }
  name.copy(path, name.size());
  // copy does not add a terminator.
  path[name.size()] = 0;
  return static_cast<DWORD>(name.size());
}

void OutputDebugStringW(LPCWSTR text) {
  const std::string line = platform::ToUtf8(platform::ToU16(text));
  platform::RecordEffect("debug " + platform::QuoteForTrace(platform::ToU16(text)));
  // A newline is added only where the text lacks one, so each message ends its line.
  std::fprintf(stderr, "%s%s", line.c_str(), !line.empty() && line.back() == '\n' ? "" : "\n");
  std::fflush(stderr);
}

namespace platform {

void SetFileFaultForTests(FileFault fault) { injectedFault = fault; }

// Files still being written are abandoned, not committed: their temporary files are removed, the
// final files are left alone and nothing is traced.
void CloseAllFiles() {
  for (OpenFile* file : OpenFiles()) {
    close(file->descriptor);
    if (file->writing) {
      unlink(file->temporaryPath.c_str());
    }
    delete file;
  }
  // The set now holds dangling pointers, and clearing it makes Lookup refuse the old handles.
  OpenFiles().clear();
  injectedFault = FileFault::None;
}

}  // namespace platform
