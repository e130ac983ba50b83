// The Statistics screen's own drawing: the level's figures and the bar chart
// of the row each word was found on, on the board's blue.
#pragma once

#include "platform/include/types.h"
#include "store/history.h"

// A tenth-precise average "12.3" of total over count, as the screen shows
// it; "-" for no count.
void FormatAverage(LPWSTR text, long long total, int count);

// Draws the whole screen of the level into the rectangle: title, figures,
// then the chart with the last game's words marked.
void DrawStatisticsScreen(HDC dc, const RECT& area, int level, const LevelStatistics& stats);

// Draws the page of the day's runs: days played, the current and best
// streaks on the date, the best score, and the day's result.
void DrawDailyStatisticsScreen(HDC dc, const RECT& area, const DailyStatistics& daily,
                               const GameDate& today);
