// Local memory and the clipboard: text set on it goes to the backend's
// clipboard at once, and into the trace as `clipboard "TEXT"`.
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/include/clipboard.h"

using platform::Sys;

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  auto memory = std::make_unique<unsigned char[]>(bytes > 0 ? bytes : 1);
  if ((flags & LMEM_ZEROINIT) != 0) {
    std::memset(memory.get(), 0, bytes > 0 ? bytes : 1);
  }
  void* address = memory.get();
  Sys().localMemory.emplace(address, std::move(memory));
  return address;
}

HLOCAL LocalFree(HLOCAL memory) { return Sys().localMemory.erase(memory) != 0 ? nullptr : memory; }

BOOL OpenClipboard(HWND) {
  if (Sys().clipboardOpen) {
    return FALSE;
  }
  Sys().clipboardOpen = true;
  return TRUE;
}

BOOL EmptyClipboard() { return Sys().clipboardOpen ? TRUE : FALSE; }

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  auto& local = Sys().localMemory;
  const auto found = local.find(memory);
  if (!Sys().clipboardOpen || format != CF_UNICODETEXT || found == local.end()) {
    return nullptr;
  }
  const auto* text = reinterpret_cast<const char16_t*>(memory);
  const std::u16string copied(text);
  platform::Clipboard* clipboard = platform::CurrentBackend().clipboard;
  const bool ok = clipboard != nullptr && clipboard->SetText(copied);
  platform::RecordEffect("clipboard " + platform::QuoteForTrace(copied) + (ok ? "" : " fail"));
  if (!ok) {
    return nullptr;
  }
  // The desktop keeps its own copy: the memory is the clipboard's, and done with.
  local.erase(found);
  return memory;
}

BOOL CloseClipboard() {
  if (!Sys().clipboardOpen) {
    return FALSE;
  }
  Sys().clipboardOpen = false;
  return TRUE;
}
