// Pictures of the screen that tests leave to look at. They go only under the
// folder the test run names in TIRVO_SCREENSHOT_DIR (scripts/make-screenshots
// and a developer looking at the look set it); without it nothing is
// written, so no test leaves files in a fixed place such as the system's
// temporary folder.
#pragma once

#include <string>

#include "platform/headless/driver.h"

namespace testing_support {

// Saves the screen as NAME (a file name, no folder) under
// $TIRVO_SCREENSHOT_DIR; does nothing when that is not set. False only
// when a save was asked for and failed.
bool SaveScreenshotIfAsked(headless::Driver& driver, const std::string& name);

}  // namespace testing_support
