// What a player who listens is told: the platform's own windows described
// (boxes, dialogs and their controls, the menu bar and its popup), the
// changes among them said as they happen, and the game's announcements handed
// to the backend's speech.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/controls.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/dialogs.h"
#include "platform/include/speech.h"
#include "platform/include/window.h"

namespace platform {

namespace {

using Role = AccessibleNode::Role;

// The nodes a dialog has beyond its windows: a box's text and the Done
// button of the navigation bar, numbered after the dialog's own.
constexpr std::uintptr_t kTextNodeOffset = 1;
constexpr std::uintptr_t kDoneNodeOffset = 2;

// A caption without the blanks around it (every box caption begins with one).
std::u16string Trimmed(const std::u16string& text) {
  const auto first = text.find_first_not_of(u" \t\n");
  if (first == std::u16string::npos) {
    return u"";
  }
  const auto last = text.find_last_not_of(u" \t\n");
  return text.substr(first, last - first + 1);
}

bool EndsASentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?' || c == u':'; }

// Text of several lines as sentences: each line that is not blank, ended
// with a full stop unless it ends with a mark of its own.
std::u16string AsSentences(const std::u16string& text) {
  std::u16string spoken;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) {
      end = text.size();
    }
    const std::u16string line = Trimmed(text.substr(start, end - start));
    if (!line.empty()) {
      if (!spoken.empty()) {
        spoken += u' ';
      }
      spoken += line;
      if (!EndsASentence(line.back())) {
        spoken += u'.';
      }
    }
    start = end + 1;
  }
  return spoken;
}

// A button's label of one arrow-like symbol, in words: a screen reader would
// say "less than" for the "<" that turns to the page before.
std::u16string SymbolInWords(const std::u16string& label) {
  if (label == u"<") {
    return u"Previous page";
  }
  if (label == u">") {
    return u"Next page";
  }
  return label;
}

RECT ChildPlace(HWND child) { return ScreenRect(child); }

// A radio button's place among the visible radio buttons of its group.
void PlaceInGroup(HWND radio, AccessibleNode& node) {
  int count = 0;
  for (HWND member : RadioGroupOf(radio)) {
    const WindowObject* m = Live(member);
    if (m == nullptr || !m->visible || m->className != kButtonClass ||
        (m->style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) {
      continue;
    }
    ++count;
    if (member == radio) {
      node.position = count;
    }
  }
  node.groupSize = count;
}

void DescribeDialog(HWND dialog, std::vector<AccessibleNode>& nodes) {
  const WindowObject* d = Live(dialog);
  AccessibleNode window;
  window.role = Role::Dialog;
  window.name = Trimmed(d->title);
  window.enabled = AcceptsInput(dialog);
  window.focused = Sys().activeWindow == dialog;
  window.id = reinterpret_cast<std::uintptr_t>(dialog);
  window.place = ScreenRect(dialog);
  const int parent = static_cast<int>(nodes.size());
  nodes.push_back(window);
  if (const std::optional<std::u16string> text = MessageBoxText(dialog)) {
    AccessibleNode node;
    node.role = Role::StaticText;
    node.name = AsSentences(*text);
    node.parent = parent;
    node.id = window.id + kTextNodeOffset;
    node.place = window.place;
    nodes.push_back(node);
  }
  for (HWND child : d->children) {
    const WindowObject* c = Live(child);
    if (c == nullptr || !c->visible) {
      continue;
    }
    AccessibleNode node;
    node.parent = parent;
    node.enabled = c->enabled && window.enabled;
    node.focused = Sys().focusWindow == child;
    node.id = reinterpret_cast<std::uintptr_t>(child);
    node.place = ChildPlace(child);
    if (c->className == kStaticClass) {
      if ((c->style & SS_TYPEMASK) == SS_ICON) {
        continue;  // a picture says nothing
      }
      node.role = Role::StaticText;
      node.name = AsSentences(c->title);
    } else if (c->className == kButtonClass) {
      node.name = SymbolInWords(Trimmed(chrome::WithoutMnemonic(c->title)));
      switch (c->style & BS_TYPEMASK) {
        case BS_AUTOCHECKBOX:
          node.role = Role::CheckBox;
          node.checked = SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED;
          break;
        case BS_AUTORADIOBUTTON:
          node.role = Role::RadioButton;
          node.checked = SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED;
          PlaceInGroup(child, node);
          break;
        case BS_GROUPBOX:
          node.role = Role::StaticText;
          break;
        default:
          node.role = Role::Button;
          break;
      }
    } else {
      continue;
    }
    if (!node.name.empty()) {
      nodes.push_back(node);
    }
  }
  if (WantsDoneButton(dialog)) {
    // The Done button of the navigation bar (its "ok") belongs to the dialog.
    AccessibleNode done;
    done.role = Role::Button;
    done.name = u"Done";
    done.parent = parent;
    done.enabled = window.enabled;
    done.id = window.id + kDoneNodeOffset;
    done.place = DoneButtonPlace();
    nodes.push_back(done);
  }
}

// Whether two texts are the same words: a title and a text that repeats it
// ("Tirvo Settings" and "Tirvo Settings."), whatever the case.
bool SameWords(const std::u16string& a, const std::u16string& b) {
  auto bare = [](const std::u16string& text) {
    std::u16string words = Trimmed(text);
    while (!words.empty() && EndsASentence(words.back())) {
      words.pop_back();
    }
    for (char16_t& c : words) {
      c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    return words;
  };
  return !a.empty() && bare(a) == bare(b);
}

// For speech, the buttons of the window in front get their place among its
// own buttons ("Yes, button, 1 of 2"), so that a listener knows how many
// answers there are; the Done button of the navigation bar, which Tab does
// not reach, is left out. A lone button has no place.
void GiveButtonsTheirPlaces(std::vector<AccessibleNode>& nodes, int front) {
  const std::uintptr_t done = nodes[static_cast<std::size_t>(front)].id + kDoneNodeOffset;
  auto counts = [&](const AccessibleNode& node) {
    return node.parent == front && node.role == Role::Button && node.id != done;
  };
  const int count = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), counts));
  if (count < 2) {
    return;
  }
  int position = 0;
  for (AccessibleNode& node : nodes) {
    if (counts(node)) {
      node.position = ++position;
      node.groupSize = count;
    }
  }
}

void Say(const std::u16string& text, Urgency urgency, SpeechSource source) {
  if (Speech* speech = CurrentBackend().speech; speech != nullptr && !text.empty()) {
    Sys().gameSpoke = Sys().gameSpoke || source == SpeechSource::Game;
    speech->Announce(text, urgency, source);
  }
}

}  // namespace

std::vector<AccessibleNode> DescribeWindows() {
  std::vector<AccessibleNode> nodes;
  for (HWND window : Sys().zOrder) {
    const WindowObject* w = Live(window);
    if (w == nullptr || !w->visible) {
      continue;
    }
    if (!DescribeMenuWindow(window, nodes) && IsPlatformDialog(window)) {
      DescribeDialog(window, nodes);
    }
  }
  return nodes;
}

std::u16string SpokenDescription(const AccessibleNode& node) {
  std::u16string text = node.name;
  // The dots of "Statistics..." only say that a dialog follows, which is
  // said as it opens.
  if ((node.role == Role::MenuItem || node.role == Role::Button) && text.size() > 3 &&
      text.compare(text.size() - 3, 3, u"...") == 0) {
    text.resize(text.size() - 3);
  }
  auto add = [&text](const std::u16string& part) {
    if (!text.empty()) {
      text += u", ";
    }
    text += part;
  };
  auto place = [&] {
    if (node.groupSize > 0 && node.position > 0) {
      add(FromUtf8(std::to_string(node.position) + " of " + std::to_string(node.groupSize)));
    }
  };
  switch (node.role) {
    case Role::Dialog:
      add(u"dialog");
      break;
    case Role::Button:
      add(u"button");
      place();
      break;
    case Role::CheckBox:
      add(u"check box");
      add(node.checked ? u"checked" : u"not checked");
      break;
    case Role::RadioButton:
      add(u"radio button");
      place();
      add(node.checked ? u"selected" : u"not selected");
      break;
    case Role::StaticText:
      break;
    case Role::MenuBar:
      break;
    case Role::Menu:
      add(u"menu");
      break;
    case Role::MenuItem:
      add(u"menu item");
      place();
      if (node.checked) {
        add(u"checked");
      }
      break;
  }
  if (!node.enabled && node.role != Role::Dialog && node.role != Role::StaticText) {
    add(u"unavailable");
  }
  return text;
}

std::optional<POINT> PressPoint(std::uintptr_t node) {
  for (const AccessibleNode& described : DescribeWindows()) {
    if (described.id != node) {
      continue;
    }
    const bool pressable = described.role == Role::Button || described.role == Role::CheckBox ||
                           described.role == Role::RadioButton || described.role == Role::MenuItem;
    if (!pressable || !described.enabled || IsEmpty(described.place)) {
      return std::nullopt;
    }
    return POINT{(described.place.left + described.place.right) / 2,
                 (described.place.top + described.place.bottom) / 2};
  }
  return std::nullopt;
}

void AnnounceWindowChanges() {
  Speech* speech = CurrentBackend().speech;
  if (speech == nullptr || !speech->Listening()) {
    return;
  }
  System& sys = Sys();
  std::vector<AccessibleNode> nodes = DescribeWindows();
  speech->ShowWindows(nodes);
  // The window in front: the open menu, else the dialog that takes input.
  int front = -1;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const AccessibleNode& node = nodes[i];
    if (node.parent == -1 &&
        (node.role == Role::Menu || (node.role == Role::Dialog && node.enabled))) {
      front = static_cast<int>(i);
    }
  }
  if (front >= 0) {
    GiveButtonsTheirPlaces(nodes, front);
  }
  std::u16string focus;
  std::u16string texts;
  int items = 0;
  for (const AccessibleNode& node : nodes) {
    if (front < 0 || node.parent != front) {
      continue;
    }
    items += node.role == Role::MenuItem ? 1 : 0;
    if (node.focused && focus.empty()) {
      focus = SpokenDescription(node);
    }
    // What the dialog says on its face (its title once: not again where a
    // text repeats it), and the choice of each radio group.
    const bool chosen = node.role == Role::RadioButton && node.checked && !node.focused;
    const bool title = node.role == Role::StaticText &&
                       SameWords(node.name, nodes[static_cast<std::size_t>(front)].name);
    if ((node.role == Role::StaticText && !title) || chosen) {
      texts += (texts.empty() ? u"" : u" ") + (chosen ? SpokenDescription(node) : node.name);
      if (!EndsASentence(texts.back())) {
        texts += u'.';
      }
    }
  }
  const HWND window =
      front < 0 ? nullptr : reinterpret_cast<HWND>(nodes[static_cast<std::size_t>(front)].id);
  if (window != sys.spokenWindow) {
    if (window != nullptr) {
      const AccessibleNode& shown = nodes[static_cast<std::size_t>(front)];
      std::u16string intro = SpokenDescription(shown);
      if (shown.role == Role::Menu && focus.empty()) {
        // Opened with a tap: no item is highlighted yet, so its size is said.
        intro += FromUtf8(", " + std::to_string(items) + (items == 1 ? " item" : " items"));
      }
      intro += u".";
      if (!texts.empty()) {
        intro += u" " + texts;
      }
      if (!focus.empty()) {
        intro += u" " + focus;
      }
      Say(intro, Urgency::Polite, SpeechSource::Windows);
    } else if (!sys.spokenWindowName.empty() && !sys.gameSpoke) {
      // Back to the game's own window with nothing said of it (Escape out
      // of a menu, Statistics closed): the listener hears that it closed.
      Say(sys.spokenWindowName + u" closed.", Urgency::Polite, SpeechSource::Windows);
    }
  } else if (focus != sys.spokenFocus && !focus.empty()) {
    Say(focus, Urgency::Polite, SpeechSource::Windows);
  }
  sys.spokenWindow = window;
  sys.spokenFocus = focus;
  sys.spokenWindowName.clear();
  if (window != nullptr) {
    const AccessibleNode& shown = nodes[static_cast<std::size_t>(front)];
    sys.spokenWindowName = shown.role == Role::Menu ? shown.name + u" menu" : shown.name;
  }
  sys.gameSpoke = false;
}

}  // namespace platform

BOOL AnnounceW(LPCWSTR text, UINT flags) {
  if (text == nullptr || text[0] == 0 ||
      (flags != ANNOUNCE_POLITE && flags != ANNOUNCE_URGENT && flags != ANNOUNCE_ECHO)) {
    return FALSE;
  }
  // An echo takes its turn as the windows' descriptions do: a newer one
  // replaces it, and the game's own texts go before it.
  platform::Say(
      platform::ToU16(text),
      flags == ANNOUNCE_URGENT ? platform::Urgency::Urgent : platform::Urgency::Polite,
      flags == ANNOUNCE_ECHO ? platform::SpeechSource::Echo : platform::SpeechSource::Game);
  return TRUE;
}

void SetSpeechWanted(BOOL wanted) {
  if (platform::Speech* speech = platform::CurrentBackend().speech) {
    speech->SetWanted(wanted != FALSE);
  }
}
