// The device's loop as the shell services and the test driver ask it.
#pragma once

#include <functional>

#include "platform/include/window.h"

namespace platform {

// Composes the device screen from the navigation bar and the top-level
// windows into Sys().screen: all of it, or the box `area` of it. The box
// form returns the box it composed: `area`, with the navigation bar when
// that was drawn anew, within the screen.
void ComposeScreen();
RECT ComposeScreen(const RECT& area);

// What a modal window does with a message before it is dispatched: true when
// it has dealt with it. A key message it takes types no character.
using ModalFilter = std::function<bool(const MSG& message)>;

// The nested message loop of every box, dialog and popup: runs until done()
// is true or the quit message comes (which is posted again for the outer
// loop). Each message goes to the filter first, when there is one, then is
// translated and dispatched. Returns false on quit.
bool RunModalLoop(const std::function<bool()>& done, const ModalFilter& filter = nullptr);

}  // namespace platform
