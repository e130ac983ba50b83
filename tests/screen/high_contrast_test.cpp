// High-contrast marks measured on the screen the player sees: from the
// pixels of a judged board and of the high-score screen, every text's WCAG
// contrast against its box, and how far apart the mark colours stay
// (CIEDE2000) for players without red, green or blue cones (Machado 2009,
// full severity, in linear RGB). The design's own colours are measured the
// same way, and fail, which shows what the measure catches.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/core/system.h"
#include "platform/include/text.h"
#include "render/primitives.h"
#include "shell/shell_fields.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;

// Colour science on 0x00RRGGBB pixels.

using Rgb = std::array<double, 3>;  // linear, 0 to 1

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb LinearOf(std::uint32_t pixel) {
  return {Linear((pixel >> 16) & 0xFF), Linear((pixel >> 8) & 0xFF), Linear(pixel & 0xFF)};
}

double Luminance(std::uint32_t pixel) {
  const Rgb c = LinearOf(pixel);
  return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0.
const std::map<std::string, Matrix> kVision = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

Rgb Simulate(const Rgb& c, const Matrix& m) {
  Rgb out{};
  for (int i = 0; i < 3; ++i) {
    out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
  }
  return out;
}

// CIELAB under D65 from linear sRGB.
Rgb Lab(const Rgb& c) {
  const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
  const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180.0 / M_PI; }
double Radians(double degrees) { return degrees * M_PI / 180.0; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal 2005).
double DeltaE2000(const Rgb& lab1, const Rgb& lab2) {
  const double c1 = std::hypot(lab1[1], lab1[2]);
  const double c2 = std::hypot(lab2[1], lab2[2]);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * lab1[1];
  const double a2 = (1 + g) * lab2[1];
  const double c1p = std::hypot(a1, lab1[2]);
  const double c2p = std::hypot(a2, lab2[2]);
  const auto hue = [](double b, double a) {
    return (a == 0 && b == 0) ? 0.0 : std::fmod(Degrees(std::atan2(b, a)) + 360.0, 360.0);
  };
  const double h1 = hue(lab1[2], a1);
  const double h2 = hue(lab2[2], a2);
  const double dL = lab2[0] - lab1[0];
  const double dC = c2p - c1p;
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
  const double lMean = (lab1[0] + lab2[0]) / 2;
  const double cMeanP = (c1p + c2p) / 2;
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
            : (h1 + h2 < 360)        ? (h1 + h2 + 360) / 2
                                     : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) -
                   0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cMeanP7 = std::pow(cMeanP, 7);
  const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cMeanP;
  const double sh = 1 + 0.015 * cMeanP * t;
  const double rt = -std::sin(Radians(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                   rt * (dC / sc) * (dH / sh));
}

TEST(ColourScience, MatchesPublishedValues) {
  // Sharma, Wu and Dalal's first test pair, and the WCAG ratios of black,
  // white and the design's red on its blue.
  EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0xFF1A01, 0x0042EF), 1.8, 0.05);
}

// What the measures found on one screen.
struct Measures {
  std::vector<std::pair<std::string, double>> contrasts;  // every text
  std::map<std::string, std::uint32_t> marks;             // mark name: its colour
  std::map<std::string, double> letters;  // mark name: the lowest contrast of its letters
};

// A text of the screen at its place, as the game draws it.
struct TextAt {
  std::string what;
  std::u16string text;
  int x;
  int y;
  std::string mark = "";  // a board letter's mark, by name
};

// A text's contrast from the pixels of its box: the box's colour is its
// commonest pixel, the ink the pixel that stands out most from it.
double TextContrast(const platform::Surface& shot, const RECT& box) {
  std::map<std::uint32_t, int> counts;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      ++counts[shot.Pixel(x, y)];
    }
  }
  const auto paper = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                       return a.second < b.second;
                     })->first;
  double best = 1;
  for (const auto& [pixel, count] : counts) {
    best = std::max(best, ContrastRatio(pixel, paper));
  }
  return best;
}

// The pixel of a box that stands out most from white: a letter's ink.
std::uint32_t InkOnWhite(const platform::Surface& shot, const RECT& box) {
  std::uint32_t ink = 0xFFFFFF;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (ContrastRatio(shot.Pixel(x, y), 0xFFFFFF) > ContrastRatio(ink, 0xFFFFFF)) {
        ink = shot.Pixel(x, y);
      }
    }
  }
  return ink;
}

std::string MarkName(CellMark mark) {
  switch (mark) {
    case Exact:
      return "exact";
    case Present:
      return "present";
    case Absent:
      return "absent";
    default:
      return "not judged";
  }
}

// Measures the board now shown: the letters of every filled cell and the
// texts around the board, and the colour of each kind of mark.
Measures MeasureScreen(GameSession& game, std::vector<TextAt> texts, bool board) {
  Measures found;
  headless::Driver& driver = game.driver();
  std::vector<std::pair<TextAt, RECT>> boxes;
  POINT client{};
  int H = 0;
  int W = 0;
  GameRecord record{};
  driver.Call([&] {
    HWND window = game.MainWindow();
    const RECT r = platform::ScreenRect(window);
    client = POINT{r.left, r.top};
    H = LineHeight();
    W = CharWidth();
    record = GameState;
    if (board) {
      for (int row = 0; row < MAX_ROWS; ++row) {
        for (int column = 0; column < 5; ++column) {
          if (record.letters[row][column] != u' ') {
            texts.push_back({"letter " + std::to_string(row) + "," + std::to_string(column),
                             std::u16string(1, record.letters[row][column]),
                             2 * W + column * (W + 4), 4 * H + row * (H + 6),
                             MarkName(record.marks[row][column])});
          }
        }
      }
    }
    for (const TextAt& t : texts) {
      const RECT box =
          MeasureTextRect(window, t.text.c_str(), static_cast<int>(t.text.size()), t.x, t.y);
      boxes.push_back({t, RECT{box.left + client.x, box.top + client.y, box.right + client.x,
                               box.bottom + client.y}});
    }
  });
  const platform::Surface shot = driver.Screen();
  for (const auto& [t, box] : boxes) {
    const double contrast = TextContrast(shot, box);
    found.contrasts.push_back({t.what, contrast});
    if (!t.mark.empty()) {
      const auto known = found.letters.find(t.mark);
      found.letters[t.mark] =
          known == found.letters.end() ? contrast : std::min(known->second, contrast);
    }
  }
  if (!board) {
    return found;
  }
  for (int row = 0; row < MAX_ROWS; ++row) {
    for (int column = 0; column < 5; ++column) {
      if (record.letters[row][column] == u' ') {
        continue;
      }
      const int left = client.x + 2 * W + column * (W + 4) - 2;
      const int top = client.y + 4 * H + row * (H + 6) - 2;
      const RECT letter{left + 2, top + 2, left + 2 + W - 2, top + 2 + H};
      switch (record.marks[row][column]) {
        case Exact:
          // The inside of the cell beside its letter: its fill, when it has
          // one, else the letter's own colour.
          found.marks["exact"] = shot.Pixel(left + 1, top + 1) != 0xFFFFFF
                                     ? shot.Pixel(left + 1, top + 1)
                                     : InkOnWhite(shot, letter);
          break;
        case Present:
          found.marks["present"] = InkOnWhite(shot, letter);
          break;
        case Absent:
          found.marks["absent"] = InkOnWhite(shot, letter);
          break;
        default:
          found.marks["not judged"] = InkOnWhite(shot, letter);
          break;
      }
    }
  }
  return found;
}

// The least CIEDE2000 difference between two mark colours, and which.
std::pair<double, std::string> ClosestMarks(const Measures& m, const Matrix& vision) {
  std::pair<double, std::string> closest{1e9, ""};
  for (auto a = m.marks.begin(); a != m.marks.end(); ++a) {
    for (auto b = std::next(a); b != m.marks.end(); ++b) {
      const double d = DeltaE2000(Lab(Simulate(LinearOf(a->second), vision)),
                                  Lab(Simulate(LinearOf(b->second), vision)));
      if (d < closest.first) {
        closest = {d, a->first + " and " + b->first};
      }
    }
  }
  return closest;
}

void WriteOptions(GameSession& game, const std::string& text) {
  std::filesystem::create_directories(game.home().ConfigFolder());
  testing_support::WriteWholeFile(game.home().ConfigFolder() + "/options.conf", text);
  game.Restart();
}

// The texts around the board as the record stands: status line, score, the
// time of every started row (and the label of the current row's apart, since
// its digits may be white), and the arrows while a row runs.
std::vector<TextAt> BoardTexts(GameSession& game) {
  std::vector<TextAt> texts;
  game.driver().Call([&] {
    const int H = LineHeight();
    const int W = CharWidth();
    WCHAR text[64];
    wsprintfW(text, u" Game: %d   Lives: %d ", GameState.gameNumber, GameState.lives);
    texts.push_back({"status line", text, 60, 34});
    wsprintfW(text, u" Score: %3d ", GameState.score);
    texts.push_back({"score", text, 150, 4 * H});
    for (int i = 1; i <= GameState.currentRow && i < MAX_ROWS; ++i) {
      const int y = 4 * H + i * (H + 6);
      wsprintfW(text, u" Time: %2d ", GameState.rowSeconds[i]);
      texts.push_back({"time " + std::to_string(i), text, 150, y});
      texts.push_back({"time label " + std::to_string(i), u" Time: ", 150, y});
      if (GameState.currentRow < GameState.rowCount) {
        texts.push_back({"arrow " + std::to_string(i), u"->", W - 4, y + 5 - H / 2});
      }
    }
  });
  return texts;
}

// A board judged at every mark: CRANE after NACRE (four letters present,
// E exact), STUMP (all absent) and "CR" typed in the third row, with four
// seconds left on it, drawn white by the last tick.
Measures JudgedBoard(GameSession& game) {
  game.StartFromWelcome();
  game.driver().Type(u"nacre");
  game.driver().Type(u"stump");
  game.driver().Type(u"cr");
  game.driver().Advance(21000);
  EXPECT_EQ(GameState.rowSeconds[3], 4);
  return MeasureScreen(game, BoardTexts(game), true);
}

TEST(HighContrast, EveryTextOfAJudgedBoardStandsOutAndTheMarksStayApartForEveryVision) {
  GameSession game({"CRANE"});
  WriteOptions(game, "high-contrast-marks = 1\n");
  const Measures m = JudgedBoard(game);
  if (const char* folder = std::getenv("TIRVO_SCREENSHOT_DIR")) {
    EXPECT_TRUE(game.driver().SaveScreenshot(std::string(folder) + "/judged-high-contrast.png"));
  }
  ASSERT_EQ(m.marks.size(), 4u) << "exact, present, absent and not judged all on the board";
  EXPECT_GE(m.contrasts.size(), 20u);
  double lowest = 21;
  for (const auto& [what, ratio] : m.contrasts) {
    EXPECT_GE(ratio, 4.5) << what;
    lowest = std::min(lowest, ratio);
  }
  RecordProperty("lowest contrast", std::to_string(lowest));
  for (const auto& [name, matrix] : kVision) {
    const auto [distance, pair] = ClosestMarks(m, matrix);
    EXPECT_GE(distance, 20.0) << name << ": " << pair;
    RecordProperty("closest marks " + name, std::to_string(distance));
  }
}

TEST(HighContrast, AnAbsentLetterReadsAsClearlyAsTheFaintestLetterOfAnotherMark) {
  // An absent letter is the one the player reads back least often, yet it
  // must not fade: its grey stands out from the white cell at least as
  // much as the faintest letter of any other mark.
  GameSession game({"CRANE"});
  WriteOptions(game, "high-contrast-marks = 1\n");
  const Measures m = JudgedBoard(game);
  ASSERT_EQ(m.letters.size(), 4u);
  const double absent = m.letters.at("absent");
  EXPECT_GE(absent, 4.5);
  std::pair<double, std::string> faintest{21, ""};
  for (const auto& [mark, lowest] : m.letters) {
    if (mark != "absent") {
      faintest = std::min(faintest, {lowest, mark});
    }
  }
  EXPECT_GE(absent, faintest.first) << "the faintest other letter is " << faintest.second;
  RecordProperty("absent letter contrast", std::to_string(absent));
}

TEST(HighContrast, TheBannersOfASolvedAndOfAFailedWordStandOut) {
  struct Case {
    const char* what;
    std::vector<std::u16string> rows;
    const char16_t* banner;
  };
  const Case cases[] = {
      {"solved", {u"nacre", u"crane"}, u"Correct! For next word, Hit Enter"},
      {"failed",
       {u"stump", u"stump", u"stump", u"stump", u"stump"},
       u"Sorry! - For next word, Hit Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession game({"CRANE"});
    WriteOptions(game, "high-contrast-marks = 1\n");
    game.StartFromWelcome();
    for (const std::u16string& row : c.rows) {
      game.driver().Type(row);
    }
    ASSERT_EQ(GameState.phase, Result);
    int H = 0;
    game.driver().Call([&] { H = LineHeight(); });
    std::vector<TextAt> texts = BoardTexts(game);
    texts.push_back({"banner", c.banner, 15, 10 * H + 32});
    const Measures m = MeasureScreen(game, texts, true);
    for (const auto& [what, ratio] : m.contrasts) {
      EXPECT_GE(ratio, 4.5) << what;
    }
  }
}

TEST(HighContrast, EveryTextOfTheHighScoreScreenStandsOut) {
  const std::string scores = testing_support::SettingsOf(125, 92, 46, 1234, 2, 20, 1);
  GameSession game({"CRANE"}, &scores);
  WriteOptions(game, "high-contrast-marks = 1\n");
  game.driver().Press(u"No");
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Scores"));
  int H = 0;
  int W = 0;
  game.driver().Call([&] {
    H = LineHeight();
    W = CharWidth();
  });
  std::vector<TextAt> texts = {{"title", u"Tirvo High Scores", 60, 4 * H}};
  const char16_t* names[] = {u"Novice", u"Player", u"Pro", u"Expert"};
  const char16_t* values[] = {u"125", u"92", u"46", u"1234"};
  for (int i = 0; i < 4; ++i) {
    texts.push_back({"level " + std::to_string(i), names[i], 4 * W + 8, 6 * H + 12 + i * (H + 6)});
    texts.push_back(
        {"score " + std::to_string(i), values[i], 7 * W + 20, 6 * H + 12 + i * (H + 6)});
  }
  const Measures m = MeasureScreen(game, texts, false);
  ASSERT_EQ(m.contrasts.size(), 9u);
  for (const auto& [what, ratio] : m.contrasts) {
    EXPECT_GE(ratio, 4.5) << what;
  }
}

TEST(HighContrast, TheDesignsOwnColoursFailTheSameMeasures) {
  GameSession game({"CRANE"});
  const Measures m = JudgedBoard(game);
  if (const char* folder = std::getenv("TIRVO_SCREENSHOT_DIR")) {
    EXPECT_TRUE(game.driver().SaveScreenshot(std::string(folder) + "/judged-design.png"));
  }
  ASSERT_EQ(m.marks.size(), 4u);
  double lowest = 21;
  for (const auto& [what, ratio] : m.contrasts) {
    lowest = std::min(lowest, ratio);
  }
  EXPECT_LT(lowest, 2.0) << "red times on blue are about 1.8:1";
  RecordProperty("lowest contrast", std::to_string(lowest));
  for (const auto& [name, matrix] : kVision) {
    RecordProperty("closest marks " + name, std::to_string(ClosestMarks(m, matrix).first));
  }
  EXPECT_LT(ClosestMarks(m, kVision.at("deuteranopia")).first, 20.0);
  EXPECT_LT(ClosestMarks(m, kVision.at("protanopia")).first, 20.0);
}

}  // namespace
