// A painter's state kept for a scope, so that every drawing operation leaves
// its surface as it came without saving and restoring by hand.
#pragma once

#include "platform/include/drawing.h"
#include "platform/include/types.h"

// Selects a font into a surface for the life of the object, and sets the
// text and background colours through it. Each setting keeps what it first
// replaced; when the scope ends, the colours and then the font it found are
// put back. A colour it never set is left alone, so keeping costs nothing
// beyond the calls that change the surface.
class PainterStateSaver {
 public:
  PainterStateSaver(HDC dc, HGDIOBJ font) : dc_(dc), font_(SelectObject(dc, font)) {}
  ~PainterStateSaver() {
    if (textKept_) {
      SetTextColor(dc_, text_);
    }
    if (backgroundKept_) {
      SetBkColor(dc_, background_);
    }
    SelectObject(dc_, font_);
  }
  PainterStateSaver(const PainterStateSaver&) = delete;
  PainterStateSaver& operator=(const PainterStateSaver&) = delete;

  void TextColor(COLORREF color) {
    const COLORREF replaced = SetTextColor(dc_, color);
    if (!textKept_) {
      text_ = replaced;
      textKept_ = true;
    }
  }
  void BackgroundColor(COLORREF color) {
    const COLORREF replaced = SetBkColor(dc_, color);
    if (!backgroundKept_) {
      background_ = replaced;
      backgroundKept_ = true;
    }
  }

 private:
  HDC dc_;
  HGDIOBJ font_;
  COLORREF text_ = 0;
  COLORREF background_ = 0;
  bool textKept_ = false;
  bool backgroundKept_ = false;
};
