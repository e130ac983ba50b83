// The Statistics screen's own drawing: the level's figures and the bar chart
// of the row each word was found on, on the board's blue.
#pragma once

#include "platform/include/types.h"
#include "store/history.h"

// Draws the whole screen of the level into the rectangle: title, figures,
// then the chart with the last game's words marked.
void DrawStatisticsScreen(HDC dc, const RECT& area, int level, const LevelStatistics& stats);
