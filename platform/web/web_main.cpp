// Start-up of the game in a browser tab: the player's folder in the
// browser's storage, the canvas, keys and taps, sound and the help page
// through the page's JavaScript (web_library.js), then the game's own WinMain.
// The game's loops block in GetMessageW as on the desktop; the wait for input
// unwinds to the browser through Asyncify and sleeps until an event or the
// next timer, so an idle tab runs no code at all.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/include/window.h"
#include "platform/sdl/key_meaning.h"

extern "C" {
// The page's side, in web_library.js.
std::uint32_t tirvo_now();
// Sleeps until input is waiting or `milliseconds` have passed (< 0: no end).
void tirvo_wait(double milliseconds);
// Takes one waiting piece of input into the fields (see InputField); 0 when none.
int tirvo_take_input(std::int32_t* fields);
// Shows the box (x, y, width, height) of the 240 x 320 RGBA picture.
void tirvo_present(const std::uint8_t* rgba, int x, int y, int width, int height);
void tirvo_play(const char* file);
void tirvo_open_page(const char* url);
// Mounts the player's folder from the browser's storage; sleeps until it is read.
void tirvo_load_storage();
void tirvo_ended(int code);
// Tells the page whether the input panel would be up and its letter keys'
// looks: 26 x [custom, face, text, frame, frame width], A first.
void tirvo_panel(int up, const std::int32_t* looks);
// The game waits, with a menu open or not: the page keeps the last screen
// without one, to show when the game has ended.
void tirvo_waiting(int menuOpen);
}

// tools/make_sounds.cpp's main: writes the game's six sounds into a folder.
int tirvo_make_sounds(int argc, char** argv);

namespace {

// Where the shipped data and the player's folder are in the browser's file system.
constexpr char kDataFolder[] = "/data";
constexpr char kPlayerFolder[] = "/player";

enum InputField { kType, kCode, kShift, kControl, kAlt, kX, kY, kFieldCount };
enum InputKind {
  kKeyPress = 0,
  kPointerDown = 1,
  kPointerUp = 2,
  kFocusLost = 3,
  kFocusGained = 4,
  kPanelPlace = 5  // code 1: the game's panel on the screen; 0: the page's keyboard instead
};

// The canvas and the page's input.
class Page : public platform::EventSource, public platform::Display {
 public:
  DWORD Now() override { return tirvo_now(); }

  bool WaitForInput(platform::InputEvent& event, std::optional<DWORD> deadline) override {
    for (;;) {
      if (PollInput(event)) return true;
      double wait = -1;
      if (deadline) {
        const std::int32_t left = static_cast<std::int32_t>(*deadline - Now());
        if (left <= 0) return false;
        wait = left;
      }
      MakeSounds();
      ReportPanel();
      tirvo_waiting(platform::MenuOpen() ? 1 : 0);
      tirvo_wait(wait);
      if (PollInput(event)) return true;
      if (deadline && static_cast<std::int32_t>(*deadline - Now()) <= 0) return false;
    }
  }

  bool PollInput(platform::InputEvent& event) override {
    std::int32_t fields[kFieldCount] = {};
    while (tirvo_take_input(fields) != 0) {
      if (ToEvent(fields, event)) return true;
    }
    return false;
  }

  // Only the box of pixels that changed goes to the canvas; an unchanged
  // screen draws nothing. The core knows only that something changed, so the
  // box is found here: a row equal to what the canvas shows is passed over
  // whole, and in a row that differs only its first and last changed pixels
  // widen the box.
  void Present(const platform::Surface& screen) override {
    const int width = screen.width;
    const int height = screen.height;
    if (shown_.size() != screen.pixels.size()) {
      shown_.assign(screen.pixels.size(), 0xFF000000);  // matches no pixel: all is drawn
      rgba_.assign(screen.pixels.size() * 4, 0);
    }
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* now = screen.pixels.data() + static_cast<std::size_t>(y) * width;
      const std::uint32_t* shows = shown_.data() + static_cast<std::size_t>(y) * width;
      const int first = static_cast<int>(std::mismatch(now, now + width, shows).first - now);
      if (first == width) continue;
      int last = width - 1;
      while (now[last] == shows[last]) --last;
      left = std::min(left, first);
      right = std::max(right, last);
      top = std::min(top, y);
      bottom = y;
    }
    if (right < 0) return;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        const std::uint32_t pixel = screen.pixels[i];
        shown_[i] = pixel;
        rgba_[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba_[i * 4 + 3] = 255;
      }
    }
    tirvo_present(rgba_.data(), left, top, right - left + 1, bottom - top + 1);
  }

 private:
  static bool ToEvent(const std::int32_t* fields, platform::InputEvent& event) {
    event = platform::InputEvent{};
    switch (fields[kType]) {
      case kKeyPress: {
        sdl::DesktopKey key;
        key.code = fields[kCode];
        key.shift = fields[kShift] != 0;
        key.control = fields[kControl] != 0;
        key.alt = fields[kAlt] != 0;
        const sdl::KeyMeaning meaning = sdl::MeaningOfKey(key);
        if (meaning.virtualKey == 0 && meaning.character == 0) return false;
        event.type = platform::InputEvent::Type::Key;
        event.virtualKey = meaning.virtualKey;
        event.character = meaning.character;
        event.shift = key.shift;
        event.control = key.control;
        event.alt = key.alt;
        return true;
      }
      case kPointerDown:
      case kPointerUp:
        event.type = fields[kType] == kPointerDown ? platform::InputEvent::Type::PointerDown
                                                   : platform::InputEvent::Type::PointerUp;
        event.x = fields[kX];
        event.y = fields[kY];
        return true;
      case kFocusLost:
        event.type = platform::InputEvent::Type::FocusLost;
        return true;
      case kFocusGained:
        event.type = platform::InputEvent::Type::FocusGained;
        return true;
      case kPanelPlace:
        // What lay beneath the panel, or the panel, is drawn again.
        platform::ShowInputPanelOnScreen(fields[kCode] != 0);
        event.type = platform::InputEvent::Type::Expose;
        return true;
      default:
        return false;
    }
  }

  // The page shows a keyboard of its own while the panel would be up; it
  // hears of a change before the game waits again.
  void ReportPanel() {
    const platform::InputPanelView view = platform::CurrentInputPanel();
    std::vector<std::int32_t> looks;
    for (const SIPKEYCOLOR& key : view.keys) {
      looks.insert(looks.end(), {key.custom ? 1 : 0, static_cast<std::int32_t>(key.face),
                                 static_cast<std::int32_t>(key.text),
                                 static_cast<std::int32_t>(key.frame), key.frameWidth});
    }
    if (view.up != panelUp_ || looks != panelLooks_) {
      panelUp_ = view.up;
      panelLooks_ = looks;
      tirvo_panel(view.up ? 1 : 0, looks.data());
    }
  }

  // The sounds are made by the game's synthesiser once the first frame is
  // shown, while the game waits for the first key; a sound is played only
  // after a key or a tap.
  void MakeSounds() {
    if (soundsMade_) return;
    soundsMade_ = true;
    char program[] = "make_sounds";
    char folder[] = "/data";
    char* arguments[] = {program, folder, nullptr};
    tirvo_make_sounds(2, arguments);
  }

  bool soundsMade_ = false;
  bool panelUp_ = false;
  std::vector<std::int32_t> panelLooks_;
  std::vector<std::uint32_t> shown_;
  std::vector<std::uint8_t> rgba_;
};

// Sound through the page's Web Audio.
class PageAudio : public platform::Audio {
 public:
  void Play(const std::string& file) override { tirvo_play(file.c_str()); }
};

// The only program the game starts is the help page's opener, given a
// file URL of the shipped page: the tab opens the same page from the site.
class PageLauncher : public platform::Launcher {
 public:
  bool Launch(const std::vector<std::string>& argv) override {
    const std::string prefix = std::string("file://") + kDataFolder + "/";
    if (argv.size() != 2 || argv[0] != "xdg-open" || argv[1].rfind(prefix, 0) != 0) {
      return false;
    }
    tirvo_open_page(argv[1].substr(prefix.size()).c_str());
    return true;
  }
};

}  // namespace

int main() {
  // The player's folders, as the desktop names them, all in the browser's storage.
  const std::string player = kPlayerFolder;
  setenv("HOME", player.c_str(), 1);
  setenv("XDG_DATA_HOME", (player + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (player + "/state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (player + "/config").c_str(), 1);
  platform::SetDataFolder(kDataFolder);
  tirvo_load_storage();

  Page page;
  PageAudio audio;
  PageLauncher launcher;
  // A tab is no desktop: no other start of the game is ever found.
  char program[] = "tirvo";
  char* arguments[] = {program, nullptr};
  const int code = platform::RunGameWith(
      platform::Backend{&page, &page, &audio, &launcher, nullptr, nullptr}, 1, arguments);
  tirvo_ended(code);
  return code;
}
