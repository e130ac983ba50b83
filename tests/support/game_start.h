// The one start of the game on the headless backend that the tests and
// tirvo-script share, so that a script replays exactly what a test ran.
#pragma once

namespace testing_support {

// Puts the game record back as a fresh process has it (the tests start the
// game many times in one process) and runs WinMain with no command line.
// Returns WinMain's exit code. Hand it to headless::Driver.
int StartGame();

}  // namespace testing_support
