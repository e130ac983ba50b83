// Pictures: a GIF of the game's folder decoded into a bitmap with giflib.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/drawing/gdi.h"
#include "platform/core/os/folders.h"

namespace platform {

namespace {

// Pictures are handheld-sized; anything far larger is taken as a broken file.
// A side may be long (a strip), but the whole is kept to 4096 x 4096 pixels,
// a 64 MB bitmap, so that a few bytes of header cannot ask for gigabytes.
constexpr int kLargestSide = 8192;
constexpr long kLargestArea = 4096L * 4096L;

bool SizeAllowed(int width, int height) {
  return width <= kLargestSide && height <= kLargestSide &&
         static_cast<long>(width) * height <= kLargestArea;
}

// A picture file open in the player's storage, and giflib's reader of it.
struct GifFile {
  Storage* storage = nullptr;
  int file = -1;
  GifFileType* gif = nullptr;
  ~GifFile() {
    if (gif != nullptr) {
      int error = 0;
      DGifCloseFile(gif, &error);
    }
    if (file >= 0) {
      storage->CloseReading(file);
    }
  }
};

// giflib's input: bytes read from the storage, as many as it asks for
// unless the file ends first.
int ReadGifBytes(GifFileType* gif, GifByteType* buffer, int count) {
  auto* open = static_cast<GifFile*>(gif->UserData);
  int total = 0;
  while (total < count) {
    const long got =
        open->storage->Read(open->file, buffer + total, static_cast<std::size_t>(count - total));
    if (got <= 0) {
      break;
    }
    total += static_cast<int>(got);
  }
  return total;
}

std::uint32_t PixelOf(const GifColorType& color) {
  return (static_cast<std::uint32_t>(color.Red) << 16) |
         (static_cast<std::uint32_t>(color.Green) << 8) | color.Blue;
}

// The picture rows of a frame in the order its lines are stored: top to
// bottom, or the four passes of an interlaced frame.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr int kFirst[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kFirst[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

// What the file says about its first frame, read record by record so that
// every size is checked before a single line is decoded.
struct FirstFrame {
  GifImageDesc place{};
  bool hasColors = false;
  std::vector<GifColorType> palette;  // the frame's table, else the file's
  std::vector<GifByteType> indexes;   // place.Width per line, in the file's order
  int transparent = NO_TRANSPARENT_COLOR;
};

// Reads an extension record whole. The first graphic control block before
// the first frame gives its transparent colour; a malformed one gives none.
bool ReadExtension(GifFileType* gif, bool beforeFirstFrame, bool* sawControl, int* transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  if (beforeFirstFrame && block != nullptr && code == GRAPHICS_EXT_FUNC_CODE && !*sawControl) {
    *sawControl = true;
    GraphicsControlBlock control{};
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
      *transparent = control.TransparentColor;
    }
  }
  // As giflib reads a whole file: one more block is always read, even after
  // an empty first one, and so on to the empty block that ends the record.
  do {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  } while (block != nullptr);
  return true;
}

// Reads one frame's description and lines. Its size is checked first; the
// first frame's lines are kept, a later frame's are read (a damaged one
// breaks the file) and dropped.
bool ReadFrame(GifFileType* gif, FirstFrame* first, bool keep) {
  if (DGifGetImageDesc(gif) != GIF_OK) return false;
  const GifImageDesc& place = gif->Image;
  if (place.Width <= 0 || place.Height <= 0 || !SizeAllowed(place.Width, place.Height)) {
    return false;
  }
  std::vector<GifByteType> line(static_cast<std::size_t>(place.Width));
  if (keep) {
    first->place = place;
    first->place.ColorMap = nullptr;
    const ColorMapObject* table = place.ColorMap != nullptr ? place.ColorMap : gif->SColorMap;
    first->hasColors = table != nullptr && table->Colors != nullptr;
    if (first->hasColors) {
      first->palette.assign(table->Colors, table->Colors + std::max(table->ColorCount, 0));
    }
  }
  for (int y = 0; y < place.Height; ++y) {
    if (DGifGetLine(gif, line.data(), place.Width) != GIF_OK) return false;
    if (keep) first->indexes.insert(first->indexes.end(), line.begin(), line.end());
  }
  return true;
}

}  // namespace

// Decodes the first frame of a GIF file into a new bitmap the size of the
// picture: the frame's own colour table, or else the file's; transparent
// pixels, and any part of the picture the frame does not cover, are white.
// The file is read record by record, and a logical screen or frame beyond
// the size limits is refused before any of its pixels is read.
HBITMAP LoadGifPicture(const std::string& file) {
  GifFile reader;
  int error = 0;
  reader.storage = &CurrentStorage();
  reader.file = reader.storage->OpenForReading(file);
  if (reader.file < 0) return nullptr;
  reader.gif = DGifOpen(&reader, ReadGifBytes, &error);
  if (reader.gif == nullptr) return nullptr;
  GifFileType* gif = reader.gif;
  if (!SizeAllowed(gif->SWidth, gif->SHeight)) return nullptr;

  // A file cut short or damaged anywhere is broken as a whole: no half picture.
  FirstFrame first;
  int frames = 0;
  bool sawControl = false;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  do {
    if (DGifGetRecordType(gif, &record) != GIF_OK) return nullptr;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (!ReadFrame(gif, &first, frames == 0)) return nullptr;
      ++frames;
    } else if (record == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif, frames == 0, &sawControl, &first.transparent)) return nullptr;
    }
  } while (record != TERMINATE_RECORD_TYPE);
  if (frames < 1) return nullptr;

  const GifImageDesc& place = first.place;
  if (!first.hasColors) return nullptr;
  const std::vector<GifColorType>& colors = first.palette;
  if (place.Left < 0 || place.Top < 0) return nullptr;

  int width = gif->SWidth > 0 ? gif->SWidth : place.Left + place.Width;
  int height = gif->SHeight > 0 ? gif->SHeight : place.Top + place.Height;
  if (!SizeAllowed(width, height)) return nullptr;
  const int transparent = first.transparent;
  const std::vector<int> rows = RowOrder(place.Height, place.Interlace);

  HBITMAP bitmap = CreateBitmapObject(width, height, 0xFFFFFF);
  BitmapObject* picture = AsBitmap(bitmap);
  if (picture == nullptr) return nullptr;
  Surface& surface = picture->surface;
  for (int line = 0; line < place.Height; ++line) {
    const int row = place.Top + rows[static_cast<std::size_t>(line)];
    if (row >= height) continue;
    for (int x = 0; x < place.Width; ++x) {
      const int column = place.Left + x;
      if (column >= width) break;
      const int index = first.indexes[static_cast<std::size_t>(line) * place.Width + x];
      if (index == transparent) continue;
      // An index beyond the table is a fault of the file; it shows black.
      surface.SetPixel(
          column, row,
          static_cast<std::size_t>(index) < colors.size() ? PixelOf(colors[index]) : 0);
    }
  }
  return bitmap;
}

}  // namespace platform
