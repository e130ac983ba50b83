/*
 * Hands UTF-16 text to SDL's clipboard as UTF-8.
 */
#include "platform/sdl/desktop_clipboard.h"

#include <SDL.h>

namespace sdl {

bool DesktopClipboard::SetText(const std::u16string& text) {
  // SDL returns 0 on success, negative on failure.
  return SDL_SetClipboardText(platform::ToUtf8(text).c_str()) == 0;
}

}  // namespace sdl
