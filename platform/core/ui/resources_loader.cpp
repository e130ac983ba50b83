// Loading the game's resources: finding them by number, strings,
// accelerators, icons, and the check marks of menu items.
#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/backend.h"
#include "platform/core/drawing/gdi.h"
#include "platform/core/system.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/resources.h"
#include "platform/include/window.h"

// An accelerator table as LoadAcceleratorsW hands it out.
struct AcceleratorTable {
  struct Entry {
    // The low byte of the entry's first resource word. FVIRTKEY in it decides whether key is
    // compared with a key press or with a typed character.
    BYTE flags = 0;
    WORD key = 0;
    WORD command = 0;
  };
  std::vector<Entry> entries;
};

// An icon as LoadIconW hands it out: the group of images of one icon resource.
struct IconObject {
  const ICONGROUP* group = nullptr;
};

namespace {

// A name given as a string pointer becomes 0, since resources are looked up by number alone.
WORD NumberOf(LPCWSTR name) {
  return IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)) : 0;
}

// Scans in table order, so the first entry wins if a type and number occur twice. The pointer
// returned is into GameResources itself, which is why it can serve as the HRSRC and as the key of
// the Loaded maps.
const ResourceEntry* Find(WORD type, WORD number) {
  for (int i = 0; i < GameResourceCount; ++i) {
    const ResourceEntry& entry = GameResources[i];
    if (entry.type == type && entry.id == number) {
      return &entry;
    }
  }
  return nullptr;
}

// Tables and icons are made once per resource and kept for the process:
// resources never change, and handles stay good across platform resets.
template <typename Object>
std::map<const ResourceEntry*, std::unique_ptr<Object>>& Loaded() {
  // Each Object type gets its own map. It is allocated and never deleted, so no destructor at exit
  // can invalidate a handle.
  static auto* loaded = new std::map<const ResourceEntry*, std::unique_ptr<Object>>();
  return *loaded;
}

}  // namespace

// Every menu made here enters liveMenus by address and leaves it on destruction, which lets
// IsLiveMenu test a handle without dereferencing it.
MenuObject::MenuObject() { platform::Sys().liveMenus.insert(this); }
MenuObject::~MenuObject() { platform::Sys().liveMenus.erase(this); }

namespace platform {

bool IsLiveMenu(HMENU menu) { return menu != nullptr && Sys().liveMenus.count(menu) != 0; }

const ICONGROUP* ProgramIcon() {
  for (int i = 0; i < GameResourceCount; ++i) {
    if (GameResources[i].type == RESOURCE_TYPE_GROUP_ICON) {
      return static_cast<const ICONGROUP*>(GameResources[i].data);
    }
  }
  return nullptr;
}

// Compares addresses, not contents: it works on the pointer LoadResource returned, and a copy of
// the data gives -1.
int ResourceNumberOf(const void* data) {
  for (int i = 0; i < GameResourceCount; ++i) {
    if (GameResources[i].data == data) {
      return GameResources[i].id;
    }
  }
  return -1;
}

// The control's GWLP_USERDATA must hold an icon from LoadIconW, or zero, in which case nothing is
// drawn.
void DrawStaticIcon(HWND control, HDC dc) {
  const auto* icon = reinterpret_cast<const IconObject*>(GetWindowLongPtrW(control, GWLP_USERDATA));
  DeviceContext* context = LiveContext(dc);
  if (icon == nullptr || icon->group == nullptr || icon->group->imageCount <= 0 ||
      context == nullptr) {
    return;
  }
  // The 32 x 32 image when there is one, else the first.
  const ICONIMAGE* image = &icon->group->images[0];
  // Only the width is tested and the loop runs on, so the last of several images 32 wide is taken.
  for (int i = 0; i < icon->group->imageCount; ++i) {
    if (icon->group->images[i].width == 32) {
      image = &icon->group->images[i];
    }
  }
  for (int y = 0; y < image->height; ++y) {
    // Runs of one colour are filled at once; index 0 lets the face show through.
    int x = 0;
    // For a row with indexes 0 0 5 5 5 0, the run from 0 to 2 is skipped, one rectangle covers
    // columns 2 to 4 (end is 5, excluded), and the last pixel is skipped.
    while (x < image->width) {
      const int colour = IconPaletteIndex(*image, x, y);
      int end = x + 1;
      while (end < image->width && IconPaletteIndex(*image, end, y) == colour) {
        ++end;
      }
      if (colour != 0) {
        const int left = context->originX + x;
        const int top = context->originY + y;
        FillClipped(dc, RECT{left, top, context->originX + end, top + 1},
                    PixelFromColor(image->palette[colour]));
      }
      x = end;
    }
  }
}

}  // namespace platform

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
  return Find(NumberOf(type), NumberOf(name));
}

// Hands out the resource's own data, not a copy, so there is nothing to free.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  return resource != nullptr ? resource->data : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) { return resource != nullptr ? resource->size : 0; }

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int size) {
  // An id above 0xFFFF is rejected before the cast; otherwise 0x10005 would be cut to 5 and find
  // the wrong string.
  const ResourceEntry* entry =
      id <= 0xFFFF ? Find(RESOURCE_TYPE_STRING, static_cast<WORD>(id)) : nullptr;
  // Tested before the missing entry, because that branch writes to buffer[0].
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  if (entry == nullptr) {
    buffer[0] = 0;
    return 0;
  }
  // The text is read up to its terminating zero; the entry's size is not consulted.
  const std::u16string text(static_cast<LPCWSTR>(entry->data));
  // One place is kept for the terminator: "Hello" with size 4 copies "Hel" and returns 3. As size
  // is at least 1 here, the length can't go negative.
  const int length = std::min(static_cast<int>(text.size()), size - 1);
  std::copy_n(text.begin(), length, buffer);
  buffer[length] = 0;
  return length;
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name) {
  const ResourceEntry* entry = Find(RESOURCE_TYPE_ACCELERATOR, NumberOf(name));
  if (entry == nullptr) {
    return nullptr;
  }
  auto& loaded = Loaded<AcceleratorTable>();
  // The first lookup inserts an empty pointer, which the block below fills; later calls return the
  // same table.
  auto& table = loaded[entry];
  if (!table) {
    table = std::make_unique<AcceleratorTable>();
    // Four words an entry: flags, key, command, 0; the end mark closes the table.
    const auto* words = static_cast<const WORD*>(entry->data);
    // An incomplete entry at the end is dropped by the division: 20 bytes give two entries of 8.
    const std::size_t count = entry->size / (4 * sizeof(WORD));
    for (std::size_t i = 0; i < count; ++i) {
      const WORD* word = words + 4 * i;
      table->entries.push_back(
          AcceleratorTable::Entry{static_cast<BYTE>(word[0] & 0xFF), word[1], word[2]});
      // Tested after the push, because the entry that carries the end mark is itself a valid
      // accelerator.
      if ((word[0] & FEND_OF_TABLE) != 0) {
        break;
      }
    }
  }
  return table.get();
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message) {
  if (table == nullptr || message == nullptr || platform::Live(window) == nullptr) {
    return 0;
  }
  const bool control = (message->lPrivate & platform::kKeyControl) != 0;
  const bool alt = (message->lPrivate & platform::kKeyAlt) != 0;
  // Alt turns a key press into WM_SYSKEYDOWN, so both messages count as a press.
  const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  for (const AcceleratorTable::Entry& entry : table->entries) {
    bool matches = false;
    // Control and Alt must match exactly, both ways. Ctrl+S matches an entry with FVIRTKEY,
    // FCONTROL and 'S', but Ctrl+Alt+S does not. Command 40 is then sent as MAKEWPARAM(40, 1).
    if ((entry.flags & FVIRTKEY) != 0) {
      matches = keyDown && message->wParam == entry.key &&
                ((entry.flags & FCONTROL) != 0) == control && ((entry.flags & FALT) != 0) == alt;
    } else {
      // A character entry can't match the key press itself, only the WM_CHAR that follows from it.
      matches = message->message == WM_CHAR && message->wParam == entry.key;
    }
    if (matches) {
      // Sent, not posted: the window has handled the command before 1 is returned, and the first
      // matching entry ends the search.
      SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.command, 1), 0);
      return 1;
    }
  }
  return 0;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
  const ResourceEntry* entry = Find(RESOURCE_TYPE_GROUP_ICON, NumberOf(name));
  if (entry == nullptr) {
    return nullptr;
  }
  auto& icon = Loaded<IconObject>()[entry];
  // The object only points into the resource data, so repeated loads share one handle.
  if (!icon) {
    icon = std::make_unique<IconObject>();
    icon->group = static_cast<const ICONGROUP*>(entry->data);
  }
  return icon.get();
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  constexpr UINT kByPosition = 0x0400;
  if (!platform::IsLiveMenu(menu)) {
    return static_cast<DWORD>(-1);
  }
  MenuObject::Item* found = nullptr;
  if ((flags & kByPosition) != 0) {
    // A position counts separators too, whereas the search by command passes over them.
    if (item < menu->items.size()) {
      found = &menu->items[item];
    }
  } else {
    for (MenuObject::Item& candidate : menu->items) {
      if (!candidate.separator && candidate.command == item) {
        found = &candidate;
        break;
      }
    }
  }
  if (found == nullptr) {
    return static_cast<DWORD>(-1);
  }
  const DWORD previous = found->checked ? MF_CHECKED : MF_UNCHECKED;
  // Without MF_CHECKED in flags the mark is removed; the earlier state was saved above for the
  // return value.
  found->checked = (flags & MF_CHECKED) != 0;
  return previous;
}
