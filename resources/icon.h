// The game's icon (icon group 101): a green letter tile with a white "T" and a
// little clock, as 32 x 32 and 16 x 16 pixel art in 16 colours.
#pragma once

#include "platform/include/resources.h"

// Two images, 32 x 32 first, then 16 x 16; palette index 0 is transparent.
extern const ICONGROUP TirvoIconGroup;
