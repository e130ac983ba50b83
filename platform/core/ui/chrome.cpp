// The look of the platform's own windows.
#include "platform/core/ui/chrome.h"

#include <algorithm>

#include "platform/core/drawing/gdi.h"
#include "platform/include/window.h"

namespace platform::chrome {

namespace {

// Selects the system font (bold or not) for the life of the object. Both
// fonts are kept for the life of the process, so drawing makes none.
class FontScope {
 public:
  FontScope(HDC dc, bool bold) : dc_(dc) {
    HGDIOBJ font = bold ? BoldSystemFont() : nullptr;
    // SelectObject hands back the font that was in place, which the destructor needs. Where
    // BoldSystemFont gives null, bold text is drawn in the stock system font.
    previous_ = SelectObject(dc_, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  }
  ~FontScope() { SelectObject(dc_, previous_); }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

// As FillRect with a solid brush of the colour, without making the brush.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return;
  }
  // The rectangle comes in client coordinates and is moved by the context's origin before filling.
  // The mask drops the top byte, leaving the three colour bytes.
  FillClipped(context,
              RECT{rect.left + context->originX, rect.top + context->originY,
                   rect.right + context->originX, rect.bottom + context->originY},
              PixelFromColor(color & 0x00FFFFFF));
}

// Right and bottom are exclusive, so a rectangle from 10 to 20 has its edge strips at 10 and 19.
void Outline(HDC dc, const RECT& rect, COLORREF color) {
  Fill(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, color);
  Fill(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
  Fill(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, color);
  Fill(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

SIZE Measure(const std::u16string& text, bool bold) {
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE size{0, 0};
  {
    // The inner block ends the scope before DeleteDC, so the old font is selected back while the
    // context still exists.
    FontScope font(dc, bold);
    // With no fit count asked for, the extent limit of 0 is ignored and size covers the whole
    // text.
    GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, nullptr,
                          &size);
  }
  DeleteDC(dc);
  return size;
}

TEXTMETRICW SystemFontMetrics() {
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  DeleteDC(dc);
  return metrics;
}

int LineHeight() { return SystemFontMetrics().tmHeight; }

void PaintWindow(HWND window, void (*paint)(HWND window, HDC dc)) {
  PAINTSTRUCT pass;
  HDC dc = BeginPaint(window, &pass);
  paint(window, dc);
  EndPaint(window, &pass);
}

// Colour and background mode are put back by hand, the font by FontScope on return, so a caller's
// context comes back as it was.
void Text(HDC dc, const std::u16string& text, int x, int y, COLORREF color, bool bold) {
  FontScope font(dc, bold);
  const COLORREF previousColor = SetTextColor(dc, color);
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  SetBkMode(dc, previousMode);
  SetTextColor(dc, previousColor);
}

// Measures with the same weight it draws with. A text 40 wide in a rectangle 100 wide starts 30
// in; one wider than the rectangle hangs over both sides.
void CenteredText(HDC dc, const std::u16string& text, const RECT& rect, COLORREF color, bool bold) {
  const SIZE size = Measure(text, bold);
  Text(dc, text, rect.left + (rect.right - rect.left - size.cx) / 2,
       rect.top + (rect.bottom - rect.top - size.cy) / 2, color, bold);
}

std::vector<std::u16string> Wrap(const std::u16string& text, int width, bool bold) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further line feed, find gives npos, the largest value, and min turns it into the
    // end of the text. An empty text still yields one empty line.
    const std::size_t end = std::min(text.find(u'\n', start), text.size());
    const std::u16string paragraph = text.substr(start, end - start);
    std::u16string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      std::size_t wordEnd = paragraph.find(u' ', i);
      if (wordEnd == std::u16string::npos) {
        wordEnd = paragraph.size();
      }
      const std::u16string word = paragraph.substr(i, wordEnd - i);
      const std::u16string candidate = line.empty() ? word : line + u" " + word;
      // Only a line that already holds something is broken, so a single word wider than width gets
      // a line to itself and runs past it.
      if (!line.empty() && Measure(candidate, bold).cx > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      // Steps over one blank, which the next candidate puts back; the loop below keeps the extra
      // ones. For "a  b" the line becomes "a " and then "a  b".
      i = wordEnd + 1;
      // Runs of blanks stay as they were typed.
      while (i < paragraph.size() && paragraph[i] == u' ') {
        line += u' ';
        ++i;
      }
    }
    lines.push_back(line);
    if (end >= text.size()) {
      break;
    }
    start = end + 1;
  }
  return lines;
}

// The doubled mark is tested first, so "&Save && Exit" gives "Save & Exit" with letter 0. A single
// & after the first, or one at the very end, is dropped.
MnemonicLabel ParseMnemonic(const std::u16string& text) {
  MnemonicLabel label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      label.plain += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == u'&') {
      label.plain += u'&';
      ++i;
    } else if (i + 1 < text.size() && label.letter == std::u16string::npos) {
      // The letter itself is not yet appended, so the present length of plain is its index there:
      // 5 for "Save &As".
      label.letter = label.plain.size();
    }
  }
  return label;
}

std::u16string WithoutMnemonic(const std::u16string& text) { return ParseMnemonic(text).plain; }

void ButtonFace(HDC dc, const RECT& rect, const std::u16string& label, bool isDefault, bool focused,
                bool pressed) {
  Fill(dc, rect, pressed ? kButtonPressed : kButtonFace);
  Outline(dc, rect, kFrame);
  if (isDefault) {
    Outline(dc, RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, kFrame);
  }
  const std::u16string plain = WithoutMnemonic(label);
  CenteredText(dc, plain, rect, kText, isDefault);
  if (focused) {
    const SIZE size = Measure(plain, isDefault);
    const int left = rect.left + (rect.right - rect.left - size.cx) / 2;
    // In a button 30 high with text 16 high the line lies at 23, just under the text. The cap at
    // bottom - 3 keeps it above the two outline rows of a default button.
    const int y = std::min<int>(rect.bottom - 3, rect.top + (rect.bottom - rect.top + size.cy) / 2);
    Fill(dc, RECT{left, y, left + size.cx, y + 1}, kFocus);
  }
}

}  // namespace platform::chrome
