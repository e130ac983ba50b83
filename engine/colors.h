// The game's five colours, as the platform's 0x00BBGGRR values.
#pragma once

#include "platform/include/types.h"

// Background of every text; letters of unjudged cells.
inline constexpr COLORREF CLR_BLUE = RGB(0, 66, 239);
// Letters in the right place; the banner of a solved word.
inline constexpr COLORREF CLR_GREEN = RGB(0, 206, 0);
// Letters in the word but elsewhere.
inline constexpr COLORREF CLR_ORANGE = RGB(255, 146, 17);
// Letters not in the word; row times; the banner of a failed word.
inline constexpr COLORREF CLR_RED = RGB(255, 26, 1);
// Status line, score, arrows; low row times; game over and bonus-life banners.
inline constexpr COLORREF CLR_WHITE = RGB(255, 255, 255);

static_assert(CLR_BLUE == 0x00EF4200 && CLR_GREEN == 0x0000CE00 && CLR_ORANGE == 0x001192FF &&
              CLR_RED == 0x00011AFF && CLR_WHITE == 0x00FFFFFF);
