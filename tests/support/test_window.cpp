// A top-level test window of a class of its own.
#include "tests/support/test_window.h"

namespace testing_support {

// Registers the class first, because CreateWindowExW finds the procedure and background through
// its name. Creation already sends messages, so the procedure must be ready for them before the
// handle is returned.
HWND MakeTestWindow(const char16_t* className, WNDPROC procedure, const char16_t* title,
                    HBRUSH background) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.lpszClassName = className;
  windowClass.hbrBackground = background;
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

std::array<LONG, 4> WindowEdges(HWND window) {
  // Zeroed, so edges left unwritten read as 0.
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace testing_support
