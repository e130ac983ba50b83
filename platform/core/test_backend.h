// What the core offers the test backend beyond backend.h. The test backend
// runs the game many times in one process, each test from a fresh core, and
// presses buttons by their labels as a player's taps would: so it must be
// able to make the core anew (here, platform/core/fresh_run.cpp) and to ask
// where things stand on the screen (screen_query.h). No other backend needs
// either; scripts/check-layers lets platform/headless alone include this
// header.
#pragma once

#include <string>

#include "platform/core/backend.h"
#include "platform/core/screen_query.h"

namespace platform {

// Starts a run afresh: every window, message, timer, drawing object, menu and
// open file of the last run is forgotten (ResetSystem), the installed game
// files are read from dataFolder (empty: the folder beside the program), and
// the backend is installed.
void StartFreshRun(const Backend& backend, const std::string& dataFolder);
// Ends a run: the core is made anew and no backend is installed.
void EndRun();

}  // namespace platform
