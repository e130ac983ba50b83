// Pictures in the browser: the game's GIF was decoded at build time by the
// desktop's own loader (make_web_assets) and ships beside it as
// NAME.gif.pixels, which is read here in its place.
#include "platform/core/drawing/gdi.h"
#include "platform/web/web_assets.h"

namespace platform {

HBITMAP LoadGifPicture(const std::string& file) {
  const auto bytes = web::ReadWholeFile(file + ".pixels");
  if (!bytes) return nullptr;
  const std::optional<Surface> picture = web::DecodePicture(*bytes);
  if (!picture) return nullptr;
  HBITMAP bitmap = CreateBitmapObject(picture->width, picture->height, 0xFFFFFF);
  BitmapObject* object = AsBitmap(bitmap);
  if (object == nullptr) return nullptr;
  object->surface = *picture;
  return bitmap;
}

}  // namespace platform
