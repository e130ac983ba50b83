// The browser game's two data files, the glyph atlas and the picture, as
// their readers take them: anything that reads is written and read again to
// the same thing.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/web/web_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (const auto picture = web::DecodePicture(bytes)) {
    if (picture->pixels.size() !=
        static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height)) {
      std::abort();
    }
    if (const auto encoded = web::EncodePicture(*picture)) {
      const auto again = web::DecodePicture(*encoded);
      if (!again || again->width != picture->width || again->height != picture->height ||
          again->pixels != picture->pixels) {
        std::abort();
      }
    }
  }
  if (const auto atlas = web::DecodeAtlas(bytes)) {
    const auto again = web::DecodeAtlas(web::EncodeAtlas(*atlas));
    if (!again || again->faces.size() != atlas->faces.size()) {
      std::abort();
    }
  }
  return 0;
}
