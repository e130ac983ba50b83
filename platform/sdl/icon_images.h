// The game's icon at the sizes a desktop asks for. No SDL here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/include/resources.h"

namespace sdl {

// The sizes the window icon carries, in pixels.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128};

// The icon at size x size as 0xAARRGGBB pixels, row by row: drawn from the
// group's image of that size when it has one, else from its largest image
// scaled nearest-neighbour. Palette index 0 is transparent, every other
// pixel opaque; a digit that is not hex, or a row too short, is transparent.
std::vector<std::uint32_t> IconPixels(const ICONGROUP& group, int size);

}  // namespace sdl
