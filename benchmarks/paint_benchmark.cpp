// How long the play screen takes to paint: a full repaint of a board in play
// (picture, status line, 30 cells, score, times, arrows, banner), the repaint
// of one tick's digits, and of one typed letter, the composition of the
// device screen with the game's navigation bar and menu bar, and a whole
// tick of the row timer; and how many heap allocations each makes once the
// glyphs are cached.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/colors.h"
#include "engine/countdown.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "platform/core/system.h"
#include "platform/core/ui/message_loop.h"
#include "platform/core/ui/shell_services.h"
#include "platform/headless/driver.h"
#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "shell/main_window.h"
#include "shell/shell_fields.h"
#include "tests/support/test_window.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc: only what operator new asks for is counted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
#else
// Every heap allocation of the process, the libraries' own (fontconfig,
// FreeType) as well as operator new's, goes through these and is counted;
// the C library's allocator does the work.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}
#endif

namespace {

LRESULT BoardProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    OnPaint(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A window set up as the game's main window is, with a word in play: two
// rows judged, the third being typed, the bonus banner up.
HWND MakeBoard() {
  HWND window = testing_support::MakeTestWindow(u"PaintBenchmark", BoardProcedure, u"Tirvo",
                                                static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  LoadBackgroundPicture(PICTURE_PATH);
  SetUpPaintFields(window);

  GameState = GameRecord{};
  SetProgramStartValues();
  const char16_t* rows[6] = {u"S    ", u"STARE", u"SHORT", u"SH   ", u"     ", u"     "};
  const CellMark judged[2][5] = {{Exact, Present, Absent, Present, Absent},
                                 {Exact, Exact, Exact, Present, Absent}};
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 5; ++column) {
      GameState.letters[row][column] = rows[row][column];
      GameState.marks[row][column] = row == 1 || row == 2 ? judged[row - 1][column] : Unjudged;
    }
    GameState.rowSeconds[row] = 20;
  }
  GameState.marks[0][0] = Exact;
  GameState.rowSeconds[1] = 12;
  GameState.rowSeconds[2] = 7;
  GameState.phase = Playing;
  GameState.gameNumber = 5;
  GameState.lives = 3;
  GameState.score = 42;
  GameState.currentRow = 3;
  GameState.cursorColumn = 2;
  GameState.bannerShown = 1;
  GameState.bannerColor = CLR_WHITE;
  lstrcpyW(GameState.bannerText, u"Congrats - You earned a Life");
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  // The chrome of the real game: the menu bar made from the game's own
  // description (the navigation bar that shows the title is always there).
  hInst = platform::ProgramInstance();
  CreateMainMenuBar(window);
  return window;
}

// Runs the benchmark's loop on the program thread, where the game paints.
void OnBoard(benchmark::State& state, void (*step)(HWND)) {
  headless::Driver driver(headless::IdleProgram);
  driver.Call([&] {
    HWND window = MakeBoard();
    step(window);  // the first pass caches every glyph it needs
    const long before = allocations.load();
    for (auto _ : state) step(window);
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    DeleteBoldFont();
  });
}

void FullBoardPaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void TickRepaint(HWND window) {
  // As a tick does, without the countdown.
  GameState.lowTime = 1;
  InvalidateRowTime(window);
  GameState.lowTime = 0;
}

void TypedLetterRepaint(HWND window) {
  InvalidateCell(window, u'O');
  UpdateWindow(window);
}

// The drawing alone, on a window surface, without the paint bookkeeping.
void DrawBoardOnWindowSurface(HWND window) {
  HDC dc = GetDC(window);
  DrawStatusLine(window);
  DrawBoard(window, dc);
  ReleaseDC(window, dc);
}

void ComposeDeviceScreen(HWND) { platform::ComposeScreen(); }

// One second of play: the row timer's tick counts down and repaints the
// row's time, and the device screen is composed again to be shown.
void RowTimerTick(HWND window) {
  GameState.rowSeconds[GameState.currentRow] = 15;
  OnRowTimer(window);
  platform::ComposeScreen();
}

void BM_FullBoardPaint(benchmark::State& state) { OnBoard(state, FullBoardPaint); }
void BM_TickRepaint(benchmark::State& state) { OnBoard(state, TickRepaint); }
void BM_TypedLetterRepaint(benchmark::State& state) { OnBoard(state, TypedLetterRepaint); }
void BM_DrawBoardOnly(benchmark::State& state) { OnBoard(state, DrawBoardOnWindowSurface); }
void BM_ComposeScreen(benchmark::State& state) { OnBoard(state, ComposeDeviceScreen); }
void BM_RowTimerTick(benchmark::State& state) { OnBoard(state, RowTimerTick); }

BENCHMARK(BM_FullBoardPaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TickRepaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TypedLetterRepaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DrawBoardOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ComposeScreen)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RowTimerTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
