// Pictures of the screen, only under the folder the test run chooses.
#include "tests/support/screenshots.h"

#include <cstdlib>

namespace testing_support {

bool SaveScreenshotIfAsked(headless::Driver& driver, const std::string& name) {
  const char* folder = std::getenv("TIRVO_SCREENSHOT_DIR");
  if (folder == nullptr || folder[0] == '\0') {
    return true;
  }
  return driver.SaveScreenshot(std::string(folder) + "/" + name);
}

}  // namespace testing_support
