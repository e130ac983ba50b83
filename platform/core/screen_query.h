// Where things stand on the device screen as the core composed it: the
// picture itself, and the centres of what a player presses, found by the
// label the player reads. The core answers from its own windows and menus,
// never from pixels.
#pragma once

#include <optional>
#include <string>

#include "platform/core/surface.h"
#include "platform/include/types.h"

namespace platform {

// The device screen as composed now.
const Surface& ComposedScreen();

// Device-screen centres of what a player presses by its label (& marks left
// out): a visible button in the topmost window that has one; the Done button
// of the navigation bar while it is shown; a menu bar button; an item of the
// open popup.
std::optional<POINT> FindButtonOnScreen(const std::u16string& label);
std::optional<POINT> DoneButtonCentre();
std::optional<POINT> MenuButtonCentre(const std::u16string& label);
std::optional<POINT> MenuItemCentre(const std::u16string& label);

}  // namespace platform
