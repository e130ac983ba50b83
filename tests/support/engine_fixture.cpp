// Test support for the engine and settings tests.
#include "tests/support/engine_fixture.h"

#include <fstream>
#include <iterator>

#include "engine/game_flow.h"
#include "platform/include/window.h"
#include "shell/main_window.h"

namespace enginetest {

namespace {

std::vector<PaintSnapshot> paints;

// The game's own window procedure; a paint is noted first, with the record
// as the paint finds it.
LRESULT EngineTestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    const int row = GameState.currentRow;
    const bool rowExists = row >= 0 && row < MAX_ROWS;
    paints.push_back({GameState.phase, GameState.quickRepaint, GameState.lowTime, row,
                      rowExists ? GameState.rowSeconds[row] : -1});
  }
  return MainWndProc(window, message, wParam, lParam);
}

}  // namespace

const std::vector<PaintSnapshot>& Paints() { return paints; }
void ClearPaints() { paints.clear(); }

HWND CreateEngineTestWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = EngineTestWindowProc;
  windowClass.lpszClassName = u"TirvoEngineTest";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, u"TirvoEngineTest", u"Tirvo", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

void ResetGameRecord() {
  GameState = GameRecord{};
  SetProgramStartValues();
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WordListBytes(const std::vector<std::string>& words) {
  std::string bytes;
  for (const std::string& word : words) {
    bytes += word;
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> DistinctWords(int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word = "QAAAA";
    int n = i;
    for (int place = 4; place >= 1; --place) {
      word[static_cast<std::size_t>(place)] = static_cast<char>('A' + n % 26);
      n /= 26;
    }
    words.push_back(word);
  }
  return words;
}

void EngineTest::SetUp() {
  home_ = std::make_unique<testing_support::TempHome>();
  StartDriver();
}

void EngineTest::TearDown() {
  driver_.reset();
  ClearPaints();
  home_.reset();
}

void EngineTest::StartDriver() {
  driver_.reset();
  headless::DriverOptions options;
  options.dataFolder = home_->InstalledData();
  driver_ = std::make_unique<headless::Driver>(headless::IdleProgram, options);
  Run([this] {
    ResetGameRecord();
    window_ = CreateEngineTestWindow();
  });
  // The first paint begins the game's start-up, once per run of the program
  // as in the game: the settings and the word list are read (a list that
  // can't be used has its box) and the welcome prompt asks for a game. Every
  // box is closed, the prompt answered No, and the record put back as it is
  // before the first paint.
  for (int box = 0; box < 4 && ABoxIsOpen(); ++box) {
    if (!driver_->Press(u"No")) {
      driver_->Press(u"OK");
    }
  }
  ASSERT_FALSE(ABoxIsOpen()) << "the start-up left a box open";
  Run([] { ResetGameRecord(); });
  ClearPaints();
  driver_->TakeTrace();
}

bool EngineTest::ABoxIsOpen() {
  bool open = false;
  Run([this, &open] { open = GetActiveWindow() != window_; });
  return open;
}

void EngineTest::WritePlayerFile(const std::string& name, const std::string& bytes) {
  WriteBytes(PlayerFile(name), bytes);
}

std::vector<std::string> EngineTest::TakeEffects() {
  std::vector<std::string> effects;
  for (const std::string& line : driver_->TakeTrace()) {
    const std::size_t space = line.find(' ');
    effects.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return effects;
}

void EngineTest::StartGameWithWord(const std::u16string& word) {
  Run([this, word] {
    for (int j = 0; j < 5; ++j) {
      GameState.wordText[j] = word[static_cast<std::size_t>(j)];
    }
    GameState.wordText[5] = u'\r';
    GameState.wordText[6] = u'\n';
    GameState.wordCount = 1;
    GameState.usedWords[1] = 0;
    GameState.phase = Idle;
    StartNewGame(window_);
    FullRepaint(window_);
  });
}

void EngineTest::TypeKeys(const std::u16string& keys) {
  Run([this, keys] {
    for (char16_t key : keys) {
      SendMessageW(window_, WM_CHAR, key, 0);
    }
  });
}

bool HasEffect(const std::vector<std::string>& effects, const std::string& text) {
  return CountEffects(effects, text) > 0;
}

int CountEffects(const std::vector<std::string>& effects, const std::string& text) {
  int count = 0;
  for (const std::string& line : effects) {
    if (line.find(text) != std::string::npos) {
      ++count;
    }
  }
  return count;
}

}  // namespace enginetest
