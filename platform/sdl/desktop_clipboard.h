// The desktop's clipboard, through SDL: on X11 the game owns the selection
// and answers the programs that read it while the game runs.
#pragma once

#include <string>

#include "platform/core/backend.h"

namespace sdl {

class DesktopClipboard : public platform::Clipboard {
 public:
  bool SetText(const std::u16string& text) override;
};

}  // namespace sdl
