// Test support for the engine and settings tests: a fresh game record, a
// private data folder, the headless driver and a window of the game's own
// window procedure, with its paints noted.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/headless/driver.h"
#include "platform/include/types.h"
#include "tests/support/temp_home.h"

namespace enginetest {

// What the game record held when a paint of the test window began.
struct PaintSnapshot {
  GamePhase phase;
  int quickRepaint;
  int lowTime;
  int currentRow;
  int rowSeconds;  // of the current row, or -1 when there is no such row
};

// Paints seen by the test window since the last ClearPaints().
const std::vector<PaintSnapshot>& Paints();
void ClearPaints();

// Registers (once per platform start) and creates the test window; call on
// the program thread, through Driver::Call.
HWND CreateEngineTestWindow();

// The game record as the program has it before the first paint.
void ResetGameRecord();

// Bytes of a file, as a string.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// Five-letter words as a word list file: each word, CR, LF.
std::string WordListBytes(const std::vector<std::string>& words);
// count distinct five-letter words of capitals.
std::vector<std::string> DistinctWords(int count);

// A driver over the idle program with the player's folder and the installed
// data folder both private to the test, a fresh game record and the test
// window. Every call that touches the game runs on the program thread.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the driver (SetUp does it; a test may restart after changing files).
  void StartDriver();
  // Runs code on the program thread.
  void Run(std::function<void()> f) { driver_->Call(std::move(f)); }
  headless::Driver& Driver() { return *driver_; }

  // The player's folder of the game: $XDG_DATA_HOME/tirvo.
  std::filesystem::path PlayerFolder() const { return home_->GameFolder(); }
  std::filesystem::path PlayerFile(const std::string& name) const { return PlayerFolder() / name; }
  void WritePlayerFile(const std::string& name, const std::string& bytes);
  // A file of the installed data folder (empty unless a test writes here).
  void WriteInstalledFile(const std::string& name, const std::string& bytes) {
    home_->WriteInstalledFile(name, bytes);
  }

  // Trace lines since the last call, without the leading time.
  std::vector<std::string> TakeEffects();

  // A game in Playing on row 1 with the given word, as the first paint of
  // a fresh game leaves it (row timer running).
  void StartGameWithWord(const std::u16string& word);
  // Types characters into the window as key presses handled by HandleCharKey.
  void TypeKeys(const std::u16string& keys);

  HWND window_ = nullptr;

 private:
  // Whether a box or dialog is in front of the window.
  bool ABoxIsOpen();
  std::unique_ptr<testing_support::TempHome> home_;
  std::unique_ptr<headless::Driver> driver_;
};

// Trace lines of a sound of the game's folder, and of a file opened there.
inline std::string SoundEffect(const std::string& name) {
  return "sound \"\\\\Program Files\\\\Tirvo\\\\" + name + "\"";
}
inline std::string FileEffect(const std::string& kind, const std::string& name, bool ok) {
  return "file " + kind + " \"\\\\Program Files\\\\Tirvo\\\\" + name + "\" " + (ok ? "ok" : "fail");
}

// Whether any line of the effects contains the text.
bool HasEffect(const std::vector<std::string>& effects, const std::string& text);
int CountEffects(const std::vector<std::string>& effects, const std::string& text);

}  // namespace enginetest
