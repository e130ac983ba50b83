// The pixels of an icon image, as the platform reads its pixel art.
#pragma once

#include "platform/include/resources.h"

namespace platform {

// The palette index of the pixel at (x, y) of an icon image. Index 0 lets
// what lies beneath show through, and so does a pixel outside the image, a
// digit that is not hex or a row too short: an icon never reads past its rows.
int IconPaletteIndex(const ICONIMAGE& image, int x, int y);

}  // namespace platform
