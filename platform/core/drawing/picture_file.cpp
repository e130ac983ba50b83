// SHLoadImageFile: a picture of the game's folder, by its path in the game.
// The decoding is the loader's own: giflib on the desktop (picture.cpp), the
// baked pixels in the browser (platform/web/web_picture.cpp).
#include "platform/core/drawing/gdi.h"
#include "platform/core/os/folders.h"
#include "platform/include/shell.h"

HBITMAP SHLoadImageFile(LPCWSTR path) {
  if (path == nullptr) return nullptr;
  const std::optional<std::string> file = platform::ResolveReadPath(std::u16string(path));
  if (!file) return nullptr;
  return platform::LoadGifPicture(*file);
}
