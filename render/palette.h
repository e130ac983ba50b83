// The game's colours as the board uses them: the five palette colours, the
// colour of a cell's letter by its judgement, and the high-contrast colours
// that stand in for them when the player asks for high-contrast marks.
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

// High-contrast marks, chosen for players who tell red from green poorly:
// blue and orange, every text at 4.5:1 or more against its box, and the marks
// told apart by their shape too (an exact letter white on a filled cell, a
// present one in a thick frame, an absent one plain).
// The box of every text, and the fill of an exact cell.
inline constexpr COLORREF HC_NAVY = RGB(0, 40, 140);
// The letter and the frame of a present cell.
inline constexpr COLORREF HC_PRESENT = RGB(170, 70, 0);
// The letter of an absent cell, and the face of an absent key: a dark grey
// that stands out from white as clearly as the other marks' letters (8:1),
// with a trace of warmth that keeps it apart from the navy of an exact cell
// for players without blue cones.
inline constexpr COLORREF HC_ABSENT = RGB(84, 78, 82);
// The letters of the row being typed, not judged yet.
inline constexpr COLORREF HC_TYPED = RGB(0, 0, 0);
// Texts drawn red in the design (row times, high scores, a failed word).
inline constexpr COLORREF HC_AMBER = RGB(255, 190, 60);
// Texts drawn green in the design (a solved word).
inline constexpr COLORREF HC_SKY = RGB(130, 200, 255);
// A frame twice as thick as a cell's outline.
constexpr int HC_FRAME_WIDTH = 2;

// The colour a text or its box is drawn in: the design's own, or with
// high-contrast marks its counterpart.
COLORREF ShownColor(COLORREF designColor);
