// Pictures: a GIF of the game's folder decoded into a bitmap with giflib.
#include <gif_lib.h>

#include "platform/core/folders.h"
#include "platform/core/gdi.h"
#include "platform/include/shell.h"

namespace platform {

namespace {

// Pictures are handheld-sized; anything far larger is taken as a broken file.
constexpr int kLargestSide = 8192;

struct GifFile {
  GifFileType* gif = nullptr;
  ~GifFile() {
    if (gif != nullptr) {
      int error = 0;
      DGifCloseFile(gif, &error);
    }
  }
};

std::uint32_t PixelOf(const GifColorType& color) {
  return (static_cast<std::uint32_t>(color.Red) << 16) |
         (static_cast<std::uint32_t>(color.Green) << 8) | color.Blue;
}

}  // namespace

// Decodes the first frame of a GIF file into a new bitmap the size of the
// picture: the frame's own colour table, or else the file's; transparent
// pixels, and any part of the picture the frame does not cover, are white.
HBITMAP LoadGifPicture(const std::string& file) {
  GifFile reader;
  int error = 0;
  const int descriptor = OpenRegularFile(file);
  if (descriptor < 0) return nullptr;
  reader.gif = DGifOpenFileHandle(descriptor, &error);  // owns the descriptor from here
  if (reader.gif == nullptr) return nullptr;
  GifFileType* gif = reader.gif;
  // A file cut short or damaged anywhere is broken as a whole: no half picture.
  if (DGifSlurp(gif) != GIF_OK) return nullptr;
  if (gif->ImageCount < 1 || gif->SavedImages == nullptr) return nullptr;

  const SavedImage& frame = gif->SavedImages[0];
  const GifImageDesc& place = frame.ImageDesc;
  const ColorMapObject* colors = place.ColorMap != nullptr ? place.ColorMap : gif->SColorMap;
  if (colors == nullptr || colors->Colors == nullptr || frame.RasterBits == nullptr) return nullptr;
  if (place.Width <= 0 || place.Height <= 0 || place.Left < 0 || place.Top < 0) return nullptr;

  int width = gif->SWidth > 0 ? gif->SWidth : place.Left + place.Width;
  int height = gif->SHeight > 0 ? gif->SHeight : place.Top + place.Height;
  if (width > kLargestSide || height > kLargestSide || place.Width > kLargestSide ||
      place.Height > kLargestSide) {
    return nullptr;
  }

  int transparent = NO_TRANSPARENT_COLOR;
  GraphicsControlBlock control{};
  if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK) transparent = control.TransparentColor;

  HBITMAP bitmap = CreateBitmapObject(width, height, 0xFFFFFF);
  BitmapObject* picture = AsBitmap(bitmap);
  if (picture == nullptr) return nullptr;
  Surface& surface = picture->surface;
  for (int y = 0; y < place.Height; ++y) {
    const int row = place.Top + y;
    if (row >= height) break;
    for (int x = 0; x < place.Width; ++x) {
      const int column = place.Left + x;
      if (column >= width) break;
      const int index = frame.RasterBits[static_cast<std::size_t>(y) * place.Width + x];
      if (index == transparent) continue;
      // An index beyond the table is a fault of the file; it shows black.
      surface.SetPixel(column, row,
                       index < colors->ColorCount ? PixelOf(colors->Colors[index]) : 0);
    }
  }
  return bitmap;
}

}  // namespace platform

HBITMAP SHLoadImageFile(LPCWSTR path) {
  if (path == nullptr) return nullptr;
  const std::optional<std::string> file = platform::ResolveReadPath(std::u16string(path));
  if (!file) return nullptr;
  return platform::LoadGifPicture(*file);
}
