// The Statistics screen, drawn as the board is: the bold font, texts in
// white on blue, marks in the marks' colours (or their high-contrast
// counterparts).
#include "render/statistics_view.h"

#include "platform/include/drawing.h"
#include "platform/include/text.h"
#include "render/palette.h"
#include "render/primitives.h"
#include "store/options.h"

namespace {

constexpr int MARGIN = 6;
constexpr int TITLE_Y = 6;
constexpr int FIGURES_Y = 28;
constexpr int LINE_STEP = 14;
constexpr int FIGURE_LINES = 6;
constexpr int CHART_TITLE_Y = FIGURES_Y + FIGURE_LINES * LINE_STEP + 2;
constexpr int BARS_Y = CHART_TITLE_Y + LINE_STEP + 3;
constexpr int BAR_STEP = 12;
constexpr int BAR_HEIGHT = 9;
constexpr int BAR_COUNT = GUESS_ROWS + 1;  // rows 1 to 5, and missed
constexpr int BAR_LEFT = 24;
constexpr int COUNT_WIDTH = 64;  // room right of the longest bar for its count
constexpr int TEXT_SIZE = 64;

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Text(HDC dc, int x, int y, LPCWSTR text, COLORREF color) {
  const HGDIOBJ previousFont = SelectObject(dc, boldFont);
  const COLORREF previousText = SetTextColor(dc, ShownColor(color));
  const COLORREF previousBackground = SetBkColor(dc, ShownColor(CLR_BLUE));
  ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(lstrlenW(text)), nullptr);
  SetTextColor(dc, previousText);
  SetBkColor(dc, previousBackground);
  SelectObject(dc, previousFont);
}

int TextWidth(HDC dc, LPCWSTR text) {
  const HGDIOBJ previousFont = SelectObject(dc, boldFont);
  SIZE size{0, 0};
  int fit = 0;
  GetTextExtentExPointW(dc, text, lstrlenW(text), 0, &fit, nullptr, &size);
  SelectObject(dc, previousFont);
  return size.cx;
}

// A figure: its name at the left, its value after the name's column.
void Figure(HDC dc, int line, LPCWSTR name, LPCWSTR value) {
  const int y = FIGURES_Y + line * LINE_STEP;
  Text(dc, MARGIN, y, name, CLR_WHITE);
  Text(dc, 118, y, value, CLR_WHITE);
}

// A missed word's bar: the colour of an absent mark. With high-contrast
// marks the absent grey, and the last game's words in white, so that no two
// parts of the chart share a colour.
COLORREF MissedColor() { return OptionOn(OPTION_HIGH_CONTRAST) ? HC_ABSENT : CLR_RED; }
COLORREF LastGameColor() { return OptionOn(OPTION_HIGH_CONTRAST) ? CLR_WHITE : CLR_ORANGE; }

}  // namespace

void FormatAverage(LPWSTR text, long long total, int count) {
  if (count == 0) {
    lstrcpyW(text, u"-");
    return;
  }
  const long long tenths = (total * 10 + count / 2) / count;
  wsprintfW(text, u"%d.%d", static_cast<int>(tenths / 10), static_cast<int>(tenths % 10));
}

void DrawStatisticsScreen(HDC dc, const RECT& area, int level, const LevelStatistics& s) {
  Fill(dc, area, ShownColor(CLR_BLUE));
  WCHAR text[TEXT_SIZE];
  WCHAR name[16];
  PageName(level, name, 16);
  wsprintfW(text, u"%s Statistics", name);
  const int width = area.right - area.left;
  Text(dc, area.left + (width - TextWidth(dc, text)) / 2, TITLE_Y, text, CLR_WHITE);

  wsprintfW(text, u"%d", s.games);
  Figure(dc, 0, u"Games played", text);
  if (s.words > 0) {
    wsprintfW(text, u"%d/%d (%d%%)", s.found, s.words, FoundPercent(s));
  } else {
    lstrcpyW(text, u"0/0");
  }
  Figure(dc, 1, u"Words found", text);
  WCHAR average[16];
  FormatAverage(average, s.scoreTotal, s.games);
  wsprintfW(text, u"%d / %s", s.bestScore, average);
  Figure(dc, 2, u"Best / average", text);
  wsprintfW(text, u"%d (best %d)", s.currentStreak, s.bestStreak);
  Figure(dc, 3, u"Word streak", text);
  FormatAverage(average, s.foundSecondsTotal, s.found);
  wsprintfW(text, u"%s s", average);
  Figure(dc, 4, level == STATS_PAGE_RELAXED ? u"Avg time spent" : u"Average time left", text);
  wsprintfW(text, u"%d", s.timeOuts);
  Figure(dc, 5, u"Rows timed out", text);

  Text(dc, MARGIN, CHART_TITLE_Y, u"Found on row", CLR_WHITE);
  Text(dc, 118, CHART_TITLE_Y, u"last game", LastGameColor());

  // The bars, rows 1 to 5 in the colour of an exact mark, missed in the
  // colour of an absent one; the last game's words are the bar's end, in the
  // colour of a present mark.
  int counts[BAR_COUNT];
  int lastGame[BAR_COUNT] = {};
  int most = 1;
  for (int bar = 0; bar < BAR_COUNT; ++bar) {
    counts[bar] = bar < GUESS_ROWS ? s.foundOnRow[bar] : s.missed;
    most = counts[bar] > most ? counts[bar] : most;
  }
  if (s.hasLastGame) {
    for (int i = 0; i < s.lastGame.wordCount; ++i) {
      const WordRecord& word = s.lastGame.words[i];
      lastGame[word.outcome == WORD_FOUND ? word.row - 1 : GUESS_ROWS] += 1;
    }
  }
  const int longest = width - BAR_LEFT - COUNT_WIDTH;
  for (int bar = 0; bar < BAR_COUNT; ++bar) {
    const int y = BARS_Y + bar * BAR_STEP;
    Text(dc, MARGIN + 2, y - 3, bar < GUESS_ROWS ? (wsprintfW(text, u"%d", bar + 1), text) : u"x",
         CLR_WHITE);
    const int length = counts[bar] * longest / most;
    const int marked = lastGame[bar] * longest / most;
    const RECT whole{area.left + BAR_LEFT, y, area.left + BAR_LEFT + length, y + BAR_HEIGHT};
    Fill(dc, whole, bar < GUESS_ROWS ? ShownColor(CLR_GREEN) : MissedColor());
    if (marked > 0) {
      const RECT last{whole.right - marked, y, whole.right, y + BAR_HEIGHT};
      Fill(dc, last, LastGameColor());
    }
    if (lastGame[bar] > 0) {
      wsprintfW(text, u"%d (+%d)", counts[bar], lastGame[bar]);
    } else {
      wsprintfW(text, u"%d", counts[bar]);
    }
    Text(dc, whole.right + 4, y - 3, text, CLR_WHITE);
  }
}

void DrawDailyStatisticsScreen(HDC dc, const RECT& area, const DailyStatistics& daily,
                               const GameDate& today) {
  Fill(dc, area, ShownColor(CLR_BLUE));
  const int width = area.right - area.left;
  const LPCWSTR title = u"Daily Statistics";
  Text(dc, area.left + (width - TextWidth(dc, title)) / 2, TITLE_Y, title, CLR_WHITE);
  WCHAR text[TEXT_SIZE];
  wsprintfW(text, u"%d", daily.daysPlayed);
  Figure(dc, 0, u"Days played", text);
  wsprintfW(text, u"%d", DailyCurrentStreak(daily, today));
  Figure(dc, 1, u"Daily streak", text);
  wsprintfW(text, u"%d", DailyBestStreak(daily));
  Figure(dc, 2, u"Best streak", text);
  wsprintfW(text, u"%d", daily.bestScore);
  Figure(dc, 3, u"Best daily score", text);
  WCHAR date[16];
  FormatGameDate(today, date, 16);
  wsprintfW(text, u"Today, %s", date);
  Figure(dc, 4, text, u"");
  const bool playedToday = daily.hasLastGame && DayNumber(daily.lastGame.day) == DayNumber(today);
  if (playedToday) {
    wsprintfW(text, u"%d, %d/%d words", daily.lastGame.score, FoundCount(daily.lastGame),
              daily.lastGame.wordCount);
  } else {
    lstrcpyW(text, u"not played yet");
  }
  Text(dc, MARGIN + 12, FIGURES_Y + 5 * LINE_STEP, text, CLR_WHITE);
}
