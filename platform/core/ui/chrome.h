// The look of the platform's own windows (boxes, dialogs, buttons, bars):
// one consistent, legible style drawn with the platform's drawing calls.
#pragma once

#include <string>
#include <vector>

#include "platform/include/drawing.h"

namespace platform::chrome {

// Colours of the platform's windows, as 0x00BBGGRR.
constexpr COLORREF kTitleBackground = RGB(24, 48, 112);
constexpr COLORREF kTitleText = RGB(255, 255, 255);
constexpr COLORREF kBody = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kFrame = RGB(0, 0, 0);
constexpr COLORREF kButtonFace = RGB(228, 232, 240);
constexpr COLORREF kButtonPressed = RGB(176, 188, 212);
constexpr COLORREF kFocus = RGB(24, 48, 112);
constexpr COLORREF kDisabledText = RGB(128, 128, 128);

// Fills a rectangle (client coordinates of the context) with a colour.
void Fill(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel outline just inside the rectangle.
void Outline(HDC dc, const RECT& rect, COLORREF color);
// Size of a text in the system font (bold or normal).
SIZE Measure(const std::u16string& text, bool bold);
// Draws a text with its top-left at (x, y), without a background box.
void Text(HDC dc, const std::u16string& text, int x, int y, COLORREF color, bool bold);
// Draws a text centred in the rectangle.
void CenteredText(HDC dc, const std::u16string& text, const RECT& rect, COLORREF color, bool bold);
// Breaks a text at line feeds and between words so no line is wider than width.
std::vector<std::u16string> Wrap(const std::u16string& text, int width, bool bold);
// A label as the player sees it: its & mnemonic marks read, "&&" standing
// for "&", and where the underlined letter that picks it stands in the
// shown text (npos when it has none; the first & counts).
struct MnemonicLabel {
  std::u16string plain;
  std::size_t letter = std::u16string::npos;
};
MnemonicLabel ParseMnemonic(const std::u16string& text);
// The shown text of a label alone.
std::u16string WithoutMnemonic(const std::u16string& text);
// A push button face: outline, fill, label; thicker outline when default,
// a focus line under the label when focused.
void ButtonFace(HDC dc, const RECT& rect, const std::u16string& label, bool isDefault, bool focused,
                bool pressed);
// One paint pass of a platform window: paint draws between BeginPaint and
// EndPaint.
void PaintWindow(HWND window, void (*paint)(HWND window, HDC dc));
// The metrics of the system font, the font of the platform's windows.
TEXTMETRICW SystemFontMetrics();
// Line height of the system font.
int LineHeight();

}  // namespace platform::chrome
