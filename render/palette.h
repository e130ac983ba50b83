// The game's colours as the board uses them: the five palette colours and the
// colour of a cell's letter by its judgement.
#pragma once

#include "engine/colors.h"
#include "engine/game_state.h"

// The palette is defined once, in engine/colors.h, beside the banners that
// take their colours from it; the renderer reaches it through this header.

// Letter colour of a cell: blue unjudged, green exact, orange present, red absent.
inline COLORREF MarkColor(CellMark mark) {
  switch (mark) {
    case Exact:
      return CLR_GREEN;
    case Present:
      return CLR_ORANGE;
    case Absent:
      return CLR_RED;
    case Unjudged:
    default:
      return CLR_BLUE;
  }
}
