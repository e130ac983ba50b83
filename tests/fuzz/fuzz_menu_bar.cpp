// The menu bar description: the input is the description's words, found
// through the resource calls as the game's own is, and read as the menu bar
// reads it before it makes its window; nothing is made or painted.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/system.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"

namespace {

// The words of the description under test; a resource of every length up
// to kMostWords words stands over them, so the input's length is the
// description's.
constexpr int kMostWords = 128;
WORD description[kMostWords];

const MENUITEMTEMPLATE gameItems[] = {
    {u"&New", 40009, 0}, {nullptr, 0, MF_SEPARATOR}, {u"E&xit", 40012, 0}};
const MENUITEMTEMPLATE optionItems[] = {{u"&Sound", 40014, MF_CHECKED}};
const MENUPOPUPTEMPLATE popups[] = {{u"Game", gameItems, 3}, {u"Options", optionItems, 1}};
const MENUTEMPLATE menu = {popups, 2};
const char16_t longLabel[] =
    u"A label far longer than any button could hold, longer than the hundred characters "
    u"that a label is read into, so that it is cut";

}  // namespace

#define WORDS(n) \
  { 10, static_cast<WORD>(1000 + (n)), 0x409, description, 2 * (n) }
#define WORDS8(n)                                                                               \
  WORDS(n), WORDS(n + 1), WORDS(n + 2), WORDS(n + 3), WORDS(n + 4), WORDS(n + 5), WORDS(n + 6), \
      WORDS(n + 7)

const ResourceEntry GameResources[] = {
    {4, 102, 0x409, &menu, sizeof menu},
    {6, 40008, 0x409, u"Game", 10},
    {6, 40011, 0x409, u"Options", 16},
    {6, 7, 0x409, u"", 2},
    {6, 8, 0x409, longLabel, sizeof longLabel},
    WORDS8(0),
    WORDS8(8),
    WORDS8(16),
    WORDS8(24),
    WORDS8(32),
    WORDS8(40),
    WORDS8(48),
    WORDS8(56),
    WORDS8(64),
    WORDS8(72),
    WORDS8(80),
    WORDS8(88),
    WORDS8(96),
    WORDS8(104),
    WORDS8(112),
    WORDS8(120),
    WORDS(128),
};
const int GameResourceCount = sizeof GameResources / sizeof GameResources[0];

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int words = static_cast<int>(std::min<std::size_t>(size / 2, kMostWords));
  std::memcpy(description, data, static_cast<std::size_t>(words) * 2);
  const auto read = platform::ReadMenuBarDescription(platform::ProgramInstance(),
                                                     1000 + static_cast<UINT>(words));
  if (read) {
    if (words < 2 || read->menu != &menu || read->buttons.size() != description[1]) {
      std::abort();
    }
    for (const auto& button : read->buttons) {
      if (button.label.size() > 99) {
        std::abort();
      }
    }
  }
  return 0;
}
