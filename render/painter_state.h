// A painter's state kept for a scope, so that every drawing operation leaves
// its surface as it came without saving and restoring by hand.
#pragma once

#include "platform/include/drawing.h"
#include "platform/include/types.h"

// Selects a font into a surface and keeps the surface's text and background
// colours; when the scope ends the colours and the font it found are put
// back. Drawing within the scope sets the colours it needs freely.
class PainterStateSaver {
 public:
  PainterStateSaver(HDC dc, HGDIOBJ font)
      : dc_(dc),
        font_(SelectObject(dc, font)),
        text_(GetTextColor(dc)),
        background_(GetBkColor(dc)) {}
  ~PainterStateSaver() {
    SetTextColor(dc_, text_);
    SetBkColor(dc_, background_);
    SelectObject(dc_, font_);
  }
  PainterStateSaver(const PainterStateSaver&) = delete;
  PainterStateSaver& operator=(const PainterStateSaver&) = delete;

 private:
  HDC dc_;
  HGDIOBJ font_;
  COLORREF text_;
  COLORREF background_;
};
