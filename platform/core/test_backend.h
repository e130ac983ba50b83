// What the core offers the test backend beyond backend.h. The test backend
// runs the game many times in one process, each test from a fresh core, and
// presses buttons by their labels as a player's taps would: so it must be
// able to make the core anew and to ask where things stand on the screen.
// No other backend needs either; scripts/check-layers lets platform/headless
// alone include this header.
#pragma once

#include <optional>
#include <string>

#include "platform/core/backend.h"

namespace platform {

// Starts a run afresh: every window, message, timer, drawing object, menu and
// open file of the last run is forgotten (ResetSystem), the installed game
// files are read from dataFolder (empty: the folder beside the program), and
// the backend is installed.
void StartFreshRun(const Backend& backend, const std::string& dataFolder);
// Ends a run: the core is made anew and no backend is installed.
void EndRun();

// The device screen as composed now.
const Surface& ComposedScreen();

// Device-screen centres of what a test presses by its label (& marks left
// out): a visible button in the topmost window that has one; the Done button
// of the navigation bar while it is shown; a menu bar button; an item of the
// open popup.
std::optional<POINT> FindButtonOnScreen(const std::u16string& label);
std::optional<POINT> DoneButtonCentre();
std::optional<POINT> MenuButtonCentre(const std::u16string& label);
std::optional<POINT> MenuItemCentre(const std::u16string& label);

}  // namespace platform
