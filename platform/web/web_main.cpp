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
#include <set>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/include/window.h"
#include "platform/keys/key_meaning.h"

extern "C" {
// The page's side, in web_library.js.
std::uint32_t tirvo_now();
// Sleeps until input is waiting or `milliseconds` have passed (< 0: no end).
void tirvo_wait(double milliseconds);
// Takes one waiting piece of input into the fields (see InputField), and for
// a key the DOM's `key` and `code` of it into the two buffers of `size`
// bytes each; 0 when none.
int tirvo_take_input(std::int32_t* fields, char* key, char* code, int size);
// The device screen's size in pixels, told to the page before anything else.
void tirvo_set_screen(int width, int height);
// Shows the box (x, y, width, height) of the RGBA picture of the device
// screen, whose rows are `width` pixels long.
void tirvo_present(const std::uint8_t* rgba, int x, int y, int width, int height);
// Plays a sound file, given its bytes (kept by the page per file name).
void tirvo_play(const char* file, const char* bytes, int length);
void tirvo_open_page(const char* url);
// Mounts the player's folder from the browser's storage; sleeps until it is read.
void tirvo_load_storage();
// Writes the player's folder to the browser's storage (IndexedDB), in the background.
void tirvo_persist();
// Holds the player's folder for a save against the saves of the game in
// other tabs, and reads it again from the browser's storage, so that the
// save merges what they wrote; sleeps until both are done. Held again in
// the same tab, it only counts.
void tirvo_hold_storage();
// Lets the hold go once the folder is written to the browser's storage.
void tirvo_release_storage();
// Whether the page was opened at its "#daily" link.
int tirvo_daily_asked();
// Puts a text the game says into the page's live region for screen readers:
// the polite one, or the urgent one (role alert). `source`: 0 the game's own
// text, 1 a key's echo (the game's next text replaces it), 2 a description
// of the platform's windows, which the page leaves out while its mirror of
// them has the focus (the screen reader says the focused control itself).
void tirvo_say(const char* text, int urgent, int source);
// The platform's windows as JSON (see MirrorOf), for the page to mirror as
// controls of its own that the screen reader finds and presses.
void tirvo_mirror(const char* json);
void tirvo_ended(int code);
// Hands a game's result to the page to share (share sheet, clipboard or a box).
void tirvo_share(const char* text);
// Tells the page whether the input panel would be up and its letter keys'
// looks: 26 x [custom, face, text, frame, frame width], A first.
void tirvo_panel(int up, const std::int32_t* looks);
// The game waits, with a menu open or not: the page keeps the last screen
// without one, to show when the game has ended.
void tirvo_waiting(int menuOpen);
}

// tools/make_sounds.cpp's main: writes the game's sounds into a folder.
int tirvo_make_sounds(int argc, char** argv);

namespace {

// Where the shipped data and the player's folder are in the browser's file system.
constexpr char kDataFolder[] = "/data";
constexpr char kPlayerFolder[] = "/player";

enum InputField { kType, kShift, kControl, kAlt, kX, kY, kRepeat, kFieldCount };
constexpr int kKeyNameSize = 32;

// The DOM's names of the keys with a name of their own.
struct DomKey {
  const char* name;
  keys::Named key;
};
constexpr DomKey kDomKeys[] = {
    {"Backspace", keys::Named::Backspace},
    {"Tab", keys::Named::Tab},
    {"Enter", keys::Named::Return},
    {"Escape", keys::Named::Escape},
    {" ", keys::Named::Space},
    {"ArrowLeft", keys::Named::Left},
    {"ArrowUp", keys::Named::Up},
    {"ArrowRight", keys::Named::Right},
    {"ArrowDown", keys::Named::Down},
    {"F1", keys::Named::F1},
};

// The one UTF-16 unit of a key name of one character; 0 for any other name.
char16_t SingleCharacter(const std::string& name) {
  const std::u16string text = platform::FromUtf8(name);
  return text.size() == 1 ? text[0] : 0;
}

// A DOM key event as the key meaning names it. The DOM's `key` is what the
// layout typed, Shift and Caps Lock already applied: a capital letter is its
// small letter with Shift, and other characters are taken as they are. A
// shortcut (Control or Alt) names its key by `code`, whatever the layout
// makes it type.
std::optional<keys::KeyPress> PressOfDomKey(const std::string& key, const std::string& code,
                                            bool shift, bool control, bool alt) {
  keys::KeyPress press;
  press.control = control;
  press.alt = alt;
  for (const DomKey& named : kDomKeys) {
    if (key == named.name) {
      press.named = named.key;
      press.shift = shift;
      return press;
    }
  }
  if (control || alt) {
    press.shift = shift;
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z') {
      press.character = static_cast<char32_t>(code[3] - 'A' + 'a');
      return press;
    }
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9') {
      press.character = static_cast<char32_t>(code[5]);
      return press;
    }
    return std::nullopt;
  }
  const char16_t c = SingleCharacter(key);
  if (c == 0) return std::nullopt;
  const bool capital = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  press.character = capital ? c + 0x20 : c;
  press.shift = capital;
  return press;
}

enum InputKind {
  kKeyPress = 0,
  kPointerDown = 1,
  kPointerUp = 2,
  kFocusLost = 3,
  kFocusGained = 4,
  kPanelPlace = 5,  // x 1: the game's panel on the screen; 0: the page's keyboard instead
  kActivate = 6,    // x: the id of a mirrored control the screen reader pressed
};

// The game's sounds are made in the page by its own synthesiser (the
// desktop build's tools/make_sounds), not downloaded: one at a time while
// the game waits, or at once when the game wants one not made yet.
class PageSounds {
 public:
  // Makes the next sound not made yet; false when all are made.
  bool MakeNext() {
    for (const char* name : kNames) {
      if (made_.insert(name).second) {
        Make(name);
        return true;
      }
    }
    return false;
  }
  // Makes the sound of a file of the data folder if it is one not made yet.
  void MakeIfMissing(const std::string& file) {
    const std::string folder = std::string(kDataFolder) + "/";
    if (file.rfind(folder, 0) != 0) return;
    for (const char* name : kNames) {
      if (file.substr(folder.size()) == name && made_.insert(name).second) {
        Make(name);
      }
    }
  }

 private:
  static constexpr const char* kNames[] = {"ding.wav",     "ahooga.wav", "chimes.wav", "ow.wav",
                                           "fogblast.wav", "clap.wav",   "nope.wav"};
  static void Make(const char* name) {
    char program[] = "make_sounds";
    std::string folder = kDataFolder;
    std::string sound = name;
    char* arguments[] = {program, folder.data(), sound.data(), nullptr};
    tirvo_make_sounds(3, arguments);
  }
  std::set<std::string> made_;
};

// The canvas and the page's input.
class Page : public platform::EventSource, public platform::Display {
 public:
  explicit Page(PageSounds& sounds) : sounds_(sounds) {}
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
      // The page plays no sound before the player's first key or tap: the
      // sounds are made from then on, one a turn of the page's event loop,
      // so that no task runs long (a sound wanted sooner is made at once).
      if (touched_ && sounds_.MakeNext()) {
        wait = 0;
      }
      ReportPanel();
      tirvo_waiting(platform::MenuOpen() ? 1 : 0);
      tirvo_wait(wait);
      if (PollInput(event)) return true;
      if (deadline && static_cast<std::int32_t>(*deadline - Now()) <= 0) return false;
    }
  }

  bool PollInput(platform::InputEvent& event) override {
    std::int32_t fields[kFieldCount] = {};
    char key[kKeyNameSize] = {};
    char code[kKeyNameSize] = {};
    while (tirvo_take_input(fields, key, code, kKeyNameSize) != 0) {
      if (ToEvent(fields, key, code, event)) {
        touched_ = touched_ || event.type == platform::InputEvent::Type::Key ||
                   event.type == platform::InputEvent::Type::PointerDown;
        return true;
      }
    }
    return false;
  }

  // Only the box of pixels that changed goes to the canvas.
  void Present(const platform::Surface& screen, const RECT& changed) override {
    if (screen.width != platform::kDeviceWidth || screen.height != platform::kDeviceHeight) return;
    const int width = screen.width;
    for (LONG y = changed.top; y < changed.bottom; ++y) {
      for (LONG x = changed.left; x < changed.right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        const std::uint32_t pixel = screen.pixels[i];
        rgba_[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba_[i * 4 + 3] = 255;
      }
    }
    tirvo_present(rgba_.data(), changed.left, changed.top, changed.right - changed.left,
                  changed.bottom - changed.top);
  }

 private:
  static bool ToEvent(const std::int32_t* fields, const char* key, const char* code,
                      platform::InputEvent& event) {
    event = platform::InputEvent{};
    switch (fields[kType]) {
      case kKeyPress: {
        const auto press =
            PressOfDomKey(key, code, fields[kShift] != 0, fields[kControl] != 0, fields[kAlt] != 0);
        if (!press) return false;
        const keys::KeyMeaning meaning = keys::MeaningOfKey(*press);
        if (meaning.virtualKey == 0 && meaning.character == 0) return false;
        event.type = platform::InputEvent::Type::Key;
        event.virtualKey = meaning.virtualKey;
        event.character = meaning.character;
        event.shift = press->shift;
        event.control = press->control;
        event.alt = press->alt;
        event.repeat = fields[kRepeat] != 0;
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
      case kActivate:
        event.type = platform::InputEvent::Type::Activate;
        event.node = static_cast<std::uint32_t>(fields[kX]);
        return true;
      case kPanelPlace:
        // What lay beneath the panel, or the panel, is drawn again.
        platform::ShowInputPanelOnScreen(fields[kX] != 0);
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

  PageSounds& sounds_;
  bool touched_ = false;  // a key or a tap has reached the game
  bool panelUp_ = false;
  std::vector<std::int32_t> panelLooks_;
  std::vector<std::uint8_t> rgba_ =
      std::vector<std::uint8_t>(std::size_t{platform::kDeviceWidth} * platform::kDeviceHeight * 4);
};

// Sound through the page's Web Audio.
class PageAudio : public platform::Audio {
 public:
  void Play(const std::string& file) override {
    // The game's sounds are a fraction of a second; a larger file is skipped.
    constexpr std::size_t kLargestSoundFile = 4 * 1024 * 1024;
    std::string bytes;
    if (platform::CurrentStorage().ReadWhole(file, kLargestSoundFile, &bytes) ==
        platform::Storage::ReadResult::Read) {
      tirvo_play(file.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    }
  }
};

// The help page in a new tab: the site serves the page the game ships, so
// the shipped page opens from there. The player's own copy lies only in the
// browser's storage, where no tab can open it.
class PageHelp : public platform::HelpViewer {
 public:
  bool OpenHelp(const std::string& page, const std::string& topic) override {
    const std::string shipped = std::string(kDataFolder) + "/";
    if (page.rfind(shipped, 0) != 0) {
      return false;
    }
    tirvo_open_page((page.substr(shipped.size()) + "#" + topic).c_str());
    return true;
  }
};

// A save under the page's hold of the player's folder, let go when the
// replacement is done with, committed or not.
class HeldReplacement : public platform::Storage::Replacement {
 public:
  explicit HeldReplacement(std::unique_ptr<Replacement> inner) : inner_(std::move(inner)) {}
  ~HeldReplacement() override {
    inner_.reset();
    tirvo_release_storage();
  }
  HeldReplacement(const HeldReplacement&) = delete;
  HeldReplacement& operator=(const HeldReplacement&) = delete;
  bool Write(const void* bytes, std::size_t count) override { return inner_->Write(bytes, count); }
  bool Commit() override { return inner_->Commit(); }

 private:
  std::unique_ptr<Replacement> inner_;
};

// The player's folders in the browser's file system, kept in IndexedDB
// (Emscripten's IDBFS, mounted at kPlayerFolder): every file put in place
// is written through to IndexedDB at once. Tabs of the same site share that
// storage as two games on a desktop share a folder: a save holds it against
// the other tabs' saves and reads it again first, and the game merges.
class BrowserStorage : public platform::PosixStorage {
 public:
  explicit BrowserStorage(PageSounds& sounds) : PosixStorage(kDataFolder), sounds_(sounds) {}
  // A sound the game looks for before the page has made it is made then.
  bool IsRegularFile(const std::string& path) override {
    sounds_.MakeIfMissing(path);
    return PosixStorage::IsRegularFile(path);
  }
  long long RegularFileSize(const std::string& path) override {
    sounds_.MakeIfMissing(path);
    return PosixStorage::RegularFileSize(path);
  }
  bool Exists(const std::string& path) override {
    sounds_.MakeIfMissing(path);
    return PosixStorage::Exists(path);
  }
  int OpenForReading(const std::string& path) override {
    sounds_.MakeIfMissing(path);
    return PosixStorage::OpenForReading(path);
  }
  std::unique_ptr<Replacement> StartReplacing(const std::string& path,
                                              unsigned newFileMode) override {
    tirvo_hold_storage();
    std::unique_ptr<Replacement> replacing = PosixStorage::StartReplacing(path, newFileMode);
    if (!replacing) {
      tirvo_release_storage();
      return nullptr;
    }
    return std::make_unique<HeldReplacement>(std::move(replacing));
  }
  std::string GameFolder() override { return std::string(kPlayerFolder) + "/data/tirvo"; }
  std::string OptionsFolder() override { return std::string(kPlayerFolder) + "/config/tirvo"; }
  std::string WindowFolder() override { return std::string(kPlayerFolder) + "/state/tirvo"; }

 protected:
  int SystemRename(const std::string& from, const std::string& to) override {
    const int result = PosixStorage::SystemRename(from, to);
    if (result == 0) {
      tirvo_persist();
    }
    return result;
  }

 private:
  PageSounds& sounds_;
};

// Text as a JSON string, quotes included.
std::string JsonString(const std::u16string& text) {
  std::string json = "\"";
  for (const char c : platform::ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 15];
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// The platform's windows for the page's mirror: a list of nodes, each
// {role, name, id, parent, checked, enabled, focused, position, size,
// place: [left, top, right, bottom]}, ids as unsigned numbers.
std::string MirrorOf(const std::vector<platform::AccessibleNode>& nodes) {
  using Role = platform::AccessibleNode::Role;
  std::string json = "[";
  for (const platform::AccessibleNode& node : nodes) {
    const char* role = "text";
    switch (node.role) {
      case Role::Dialog:
        role = "dialog";
        break;
      case Role::Button:
        role = "button";
        break;
      case Role::CheckBox:
        role = "checkbox";
        break;
      case Role::RadioButton:
        role = "radio";
        break;
      case Role::StaticText:
        role = "text";
        break;
      case Role::MenuBar:
        role = "menubar";
        break;
      case Role::Menu:
        role = "menu";
        break;
      case Role::MenuItem:
        role = "menuitem";
        break;
    }
    if (json.size() > 1) json += ',';
    json += "{\"role\":\"" + std::string(role) + "\",\"name\":" + JsonString(node.name) +
            ",\"id\":" + std::to_string(node.id) + ",\"parent\":" + std::to_string(node.parent) +
            ",\"checked\":" + (node.checked ? "true" : "false") +
            ",\"enabled\":" + (node.enabled ? "true" : "false") +
            ",\"focused\":" + (node.focused ? "true" : "false") +
            ",\"position\":" + std::to_string(node.position) +
            ",\"size\":" + std::to_string(node.groupSize) + ",\"place\":[" +
            std::to_string(node.place.left) + ',' + std::to_string(node.place.top) + ',' +
            std::to_string(node.place.right) + ',' + std::to_string(node.place.bottom) + "]}";
  }
  return json + "]";
}

// What the game and its boxes say, for the player's screen reader: the page
// carries each text in a live region, which the screen reader speaks, and
// mirrors the platform's windows as real controls in its accessibility tree.
class PageSpeech : public platform::Speech {
 public:
  void Announce(const std::u16string& text, platform::Urgency urgency,
                platform::SpeechSource source) override {
    const int kind = source == platform::SpeechSource::Windows ? 2
                     : source == platform::SpeechSource::Echo  ? 1
                                                               : 0;
    tirvo_say(platform::ToUtf8(text).c_str(), urgency == platform::Urgency::Urgent ? 1 : 0, kind);
  }
  // The page hears of the windows only when they changed.
  void ShowWindows(const std::vector<platform::AccessibleNode>& nodes) override {
    std::string mirror = MirrorOf(nodes);
    if (mirror != shown_) {
      shown_ = std::move(mirror);
      tirvo_mirror(shown_.c_str());
    }
  }

 private:
  std::string shown_;
};

// The clipboard is the page's: it shares the text as the browser allows.
class PageClipboard : public platform::Clipboard {
 public:
  bool SetText(const std::u16string& text) override {
    tirvo_share(platform::ToUtf8(text).c_str());
    return true;
  }
};

}  // namespace

int main() {
  tirvo_set_screen(platform::kDeviceWidth, platform::kDeviceHeight);
  tirvo_load_storage();

  PageSounds sounds;
  Page page(sounds);
  PageAudio audio;
  PageHelp help;
  BrowserStorage storage(sounds);
  PageClipboard clipboard;
  // A tab is no desktop: no other start of the game is ever found.
  // The page's "#daily" link opens straight into the day's run.
  char program[] = "tirvo";
  char daily[] = "--daily";
  char* arguments[] = {program, tirvo_daily_asked() != 0 ? daily : nullptr, nullptr};
  const int count = arguments[1] != nullptr ? 2 : 1;
  PageSpeech speech;
  platform::Backend backend{&page, &page, &audio, &help, nullptr, nullptr, &storage, &clipboard};
  backend.speech = &speech;
  const int code = platform::RunGameWith(backend, count, arguments);
  tirvo_ended(code);
  return code;
}
