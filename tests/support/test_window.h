// A top-level test window of a class of its own, made visible at the default
// place, as the platform tests need for an owner or a main window; and where
// a window stands.
#pragma once

#include <array>

#include "platform/include/window.h"

namespace testing_support {

// Registers the class (once per platform reset) and makes the window.
HWND MakeTestWindow(const char16_t* className, WNDPROC procedure, const char16_t* title,
                    HBRUSH background = nullptr);

// A window's rectangle on the device screen as {left, top, right, bottom},
// to compare whole.
std::array<LONG, 4> WindowEdges(HWND window);

}  // namespace testing_support
