// The background picture as a player's file, through the shell's loader.
#include <cstdint>
#include <cstdlib>

#include "platform/core/drawing/gdi.h"
#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "tests/fuzz/fuzz_support.h"

// Writes the input as tirvo.gif and loads it by its game path: a null picture is a fair refusal,
// but a returned one must be a bitmap of positive size, and is deleted before the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::WriteGameFile("tirvo.gif", data, size);
  HBITMAP picture = SHLoadImageFile(u"\\Program Files\\Tirvo\\tirvo.gif");
  if (picture != nullptr) {
    const platform::BitmapObject* bitmap = platform::AsBitmap(picture);
    if (bitmap == nullptr || bitmap->surface.width <= 0 || bitmap->surface.height <= 0) {
      std::abort();
    }
    DeleteObject(picture);
  }
  return 0;
}
