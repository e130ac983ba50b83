// The lockstep driver and the headless backend it installs.
#include "platform/headless/driver.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include "platform/core/test_backend.h"
#include "platform/headless/png_writer.h"
#include "platform/include/window.h"
#include "platform/keys/key_meaning.h"

namespace headless {

namespace {

// Thrown on the program thread when the driver gives up on a program that
// is still running; caught at the top of that thread.
struct ProgramAbandoned {};

}  // namespace

struct Driver::Shared : platform::EventSource,
                        platform::Display,
                        platform::Audio,
                        platform::HelpViewer,
                        platform::EffectLog,
                        platform::Clipboard,
                        platform::Speech {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Item> inputs;
  // The clock runs in 64 bits here, so that no wait, however long, wraps
  // past a deadline; the program sees its low 32 bits, as a tick count.
  std::uint64_t now = 0;     // the program's clock
  std::uint64_t target = 0;  // where the driver has moved the clock to
  bool jumped = false;       // the clock goes to target at once (Jump)
  bool idle = false;
  bool finished = false;
  bool abandon = false;
  int exitCode = 0;
  std::vector<std::string> trace;
  FaultStorage storage;
  // The screen as the display shows it: only the changed box of each
  // picture presented is copied, as a real display draws it.
  platform::Surface presented{platform::kDeviceWidth, platform::kDeviceHeight, 0};
  std::uint64_t pixelsPresented = 0;
  bool helpShown = true;  // whether the help page "opens"
  std::u16string clipboardText;
  std::uint64_t clockStart = 0;
  // The local date and time at the virtual time wallClockSetAt.
  platform::LocalDateTime wallClock = kWallClockStart;
  std::uint64_t wallClockSetAt = 0;
  bool traceSpeech = false;
  std::thread thread;

  // The wall clock starts at kWallClockStart when the program starts and
  // moves with the virtual clock, so a script's dates are the same everywhere.
  platform::LocalDateTime LocalTime() override {
    std::lock_guard<std::mutex> lock(mutex);
    std::tm when{};
    when.tm_year = wallClock.year - 1900;
    when.tm_mon = wallClock.month - 1;
    when.tm_mday = wallClock.day;
    when.tm_hour = wallClock.hour;
    when.tm_min = wallClock.minute;
    when.tm_sec = wallClock.second;
    const std::time_t seconds =
        timegm(&when) + static_cast<std::time_t>((now - wallClockSetAt) / 1000);
    gmtime_r(&seconds, &when);
    return platform::LocalDateTimeOf(when);
  }

  bool SetText(const std::u16string& text) override {
    std::lock_guard<std::mutex> lock(mutex);
    clipboardText = text;
    return true;
  }

  DWORD Now() override {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<DWORD>(now);
  }

  // A deadline of the program's 32-bit clock on the 64-bit clock. The core
  // fires every due timer before it waits, so a deadline it waits for lies
  // ahead of now, by less than the clock's wrap.
  std::uint64_t Deadline(DWORD deadline) const {
    return now + static_cast<DWORD>(deadline - static_cast<DWORD>(now));
  }

  // Runs a queued call without the lock; false when the front is not a call.
  bool RunCall(std::unique_lock<std::mutex>& lock) {
    if (inputs.empty() || !std::holds_alternative<std::function<void()>>(inputs.front())) {
      return false;
    }
    auto call = std::get<std::function<void()>>(std::move(inputs.front()));
    inputs.pop_front();
    lock.unlock();
    call();
    lock.lock();
    return true;
  }

  bool PollInput(platform::InputEvent& event) override {
    std::unique_lock<std::mutex> lock(mutex);
    if (abandon) {
      throw ProgramAbandoned{};
    }
    if (RunCall(lock)) {
      return false;
    }
    if (!inputs.empty()) {
      event = std::get<platform::InputEvent>(inputs.front());
      inputs.pop_front();
      return true;
    }
    return false;
  }

  bool WaitForInput(platform::InputEvent& event, std::optional<DWORD> deadline) override {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (abandon) {
        throw ProgramAbandoned{};
      }
      if (RunCall(lock)) {
        return false;  // let the loop look at what the call posted or marked
      }
      if (!inputs.empty()) {
        event = std::get<platform::InputEvent>(inputs.front());
        inputs.pop_front();
        return true;
      }
      // The clock stops at the deadline, so that a timer fires at its time
      // even when the driver moves the clock far beyond it at once. A jump
      // moves it past the deadline instead, and the tick comes late. The
      // deadline is read against the clock before the jump.
      const std::optional<std::uint64_t> due =
          deadline ? std::optional<std::uint64_t>(Deadline(*deadline)) : std::nullopt;
      if (jumped) {
        now = target;
        jumped = false;
      }
      if (due && target >= *due) {
        now = std::max(now, *due);
        return false;
      }
      now = target;
      idle = true;
      changed.notify_all();
      changed.wait(lock, [&] {
        return abandon || !inputs.empty() || target != now || jumped || (due && target >= *due);
      });
      idle = false;
    }
  }

  void Present(const platform::Surface& screen, const RECT& changed) override {
    // On the program thread, which owns the picture while it runs.
    for (LONG y = changed.top; y < changed.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * screen.width;
      std::copy(screen.pixels.begin() + static_cast<std::ptrdiff_t>(row + changed.left),
                screen.pixels.begin() + static_cast<std::ptrdiff_t>(row + changed.right),
                presented.pixels.begin() + static_cast<std::ptrdiff_t>(row + changed.left));
    }
    pixelsPresented += static_cast<std::uint64_t>(changed.right - changed.left) *
                       static_cast<std::uint64_t>(changed.bottom - changed.top);
  }
  void Play(const std::string&) override {}
  // The request itself is in the trace (the core records the help viewer's start).
  bool OpenHelp(const std::string&, const std::string&) override {
    std::lock_guard<std::mutex> lock(mutex);
    return helpShown;
  }

  bool Listening() override { return traceSpeech; }
  void Announce(const std::u16string& text, platform::Urgency urgency,
                platform::SpeechSource) override {
    if (traceSpeech) {
      Record(std::string(urgency == platform::Urgency::Urgent ? "say urgent " : "say ") +
             platform::QuoteForTrace(text));
    }
  }

  void Record(const std::string& line) override {
    // Called on the program thread, which owns `now` while it runs.
    std::lock_guard<std::mutex> lock(mutex);
    trace.push_back(std::to_string(now) + " " + line);
  }
};

Driver::Driver(std::function<int()> program, DriverOptions options)
    : shared_(std::make_shared<Shared>()) {
  Shared* s = shared_.get();
  s->now = options.clockStart;
  s->target = options.clockStart;
  s->clockStart = options.clockStart;
  s->wallClockSetAt = options.clockStart;
  s->helpShown = options.openerStarts;
  s->traceSpeech = options.traceSpeech;
  platform::Backend backend{s, s, s, s, s};
  backend.storage = &s->storage;
  backend.clipboard = s;
  backend.speech = s;
  platform::StartFreshRun(backend, options.dataFolder);
  s->thread = std::thread([s, program = std::move(program)] {
    int code = 0;
    bool completed = false;
    try {
      code = program();
      completed = true;
    } catch (const ProgramAbandoned&) {
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    s->exitCode = completed ? code : -1;
    s->finished = true;
    s->idle = true;
    s->changed.notify_all();
  });
  WaitUntilIdle();
}

Driver::~Driver() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->abandon = true;
    shared_->changed.notify_all();
  }
  shared_->thread.join();
  platform::EndRun();
}

FaultStorage& Driver::Storage() { return shared_->storage; }

void Driver::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->changed.wait(lock, [&] {
    return shared_->finished ||
           (shared_->idle && shared_->inputs.empty() && shared_->now == shared_->target);
  });
}

void Driver::Feed(std::vector<Item> items) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->finished) {
      return;
    }
    for (Item& item : items) {
      shared_->inputs.push_back(std::move(item));
    }
    shared_->idle = false;
    shared_->changed.notify_all();
  }
  WaitUntilIdle();
}

void Driver::Call(std::function<void()> f) {
  std::vector<Item> items;
  items.emplace_back(std::move(f));
  Feed(std::move(items));
}

void Driver::Advance(std::uint64_t ms) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (ms == 0) {
      return;  // the program is idle already: nothing falls due
    }
    if (ms > kLongestAdvance - shared_->target) {
      ms = kLongestAdvance - shared_->target;
    }
    shared_->target += ms;
    if (shared_->finished) {
      shared_->now = shared_->target;
      return;
    }
    shared_->idle = false;
    shared_->changed.notify_all();
  }
  WaitUntilIdle();
}

void Driver::SetLocalTime(const platform::LocalDateTime& when) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->wallClock = when;
  shared_->wallClockSetAt = shared_->now;
}

void Driver::Jump(DWORD ms) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->target += ms;
    if (shared_->finished) {
      shared_->now = shared_->target;
      return;
    }
    shared_->jumped = true;
    shared_->idle = false;
    shared_->changed.notify_all();
  }
  WaitUntilIdle();
}

namespace {

platform::InputEvent KeyEvent(WORD virtualKey, char16_t character, bool control, bool alt,
                              bool shift) {
  platform::InputEvent event;
  event.type = platform::InputEvent::Type::Key;
  event.virtualKey = virtualKey;
  event.character = character;
  event.control = control;
  event.alt = alt;
  event.shift = shift;
  return event;
}

}  // namespace

void Driver::Type(const std::u16string& text) {
  for (char16_t c : text) {
    keys::KeyPress press = keys::PressTyping(c);
    const keys::KeyMeaning meaning = keys::MeaningOfKey(press);
    // A character no keyboard here types still arrives, as text would.
    Feed({KeyEvent(meaning.virtualKey, meaning.character != 0 ? meaning.character : c, false, false,
                   press.shift)});
  }
}

void Driver::Hold(char16_t character, int repeats) {
  Type(std::u16string(1, character));
  WORD key = character >= u'a' && character <= u'z' ? static_cast<WORD>(character - u'a' + 'A')
                                                    : static_cast<WORD>(character);
  std::vector<Item> presses;
  for (int i = 0; i < repeats; ++i) {
    platform::InputEvent event = KeyEvent(key, character, false, false, false);
    event.repeat = true;
    presses.push_back(event);
  }
  Feed(std::move(presses));
}

void Driver::Key(WORD virtualKey, bool control, bool alt, bool shift) {
  keys::KeyPress press = keys::PressOfKeyCode(virtualKey);
  press.control = control;
  press.alt = alt;
  press.shift = shift;
  Feed({KeyEvent(virtualKey, keys::MeaningOfKey(press).character, control, alt, shift)});
}

void Driver::Tap(int x, int y) {
  platform::InputEvent down;
  down.type = platform::InputEvent::Type::PointerDown;
  down.x = x;
  down.y = y;
  platform::InputEvent up = down;
  up.type = platform::InputEvent::Type::PointerUp;
  Feed({down, up});
}

bool Driver::Press(const std::u16string& label) {
  if (Finished()) {
    return false;
  }
  std::optional<POINT> where;
  if (label == u"ok") {
    where = platform::DoneButtonCentre();
  } else {
    where = platform::FindButtonOnScreen(label);
  }
  if (!where) {
    return false;
  }
  Tap(where->x, where->y);
  return true;
}

bool Driver::ChooseMenuItem(const std::u16string& popup, const std::u16string& item) {
  if (Finished()) {
    return false;
  }
  const auto button = platform::MenuButtonCentre(popup);
  if (!button) {
    return false;
  }
  Tap(button->x, button->y);
  const auto entry = platform::MenuItemCentre(item);
  if (!entry) {
    Key(VK_ESCAPE);  // close the popup again
    return false;
  }
  Tap(entry->x, entry->y);
  return true;
}

bool Driver::Select(const std::u16string& label) { return Press(label); }

std::vector<platform::AccessibleNode> Driver::Windows() {
  // Read on the program's thread: a check box is asked for its state.
  std::vector<platform::AccessibleNode> nodes;
  Call([&nodes] { nodes = platform::DescribeWindows(); });
  return nodes;
}

void Driver::Activate(std::uintptr_t node) {
  platform::InputEvent press;
  press.type = platform::InputEvent::Type::Activate;
  press.node = node;
  Feed({press});
}

void Driver::RequestClose() {
  platform::InputEvent close;
  close.type = platform::InputEvent::Type::CloseRequest;
  Feed({close});
}

void Driver::Terminate() {
  platform::InputEvent end;
  end.type = platform::InputEvent::Type::Terminate;
  Feed({end});
}

void Driver::Leave() {
  platform::InputEvent leave;
  leave.type = platform::InputEvent::Type::FocusLost;
  Feed({leave});
}

void Driver::Return() {
  platform::InputEvent back;
  back.type = platform::InputEvent::Type::FocusGained;
  Feed({back});
}

bool Driver::Finished() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->finished;
}

int Driver::ExitCode() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->exitCode;
}

DWORD Driver::Now() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return static_cast<DWORD>(shared_->now);
}

std::uint64_t Driver::Elapsed() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->now;
}

std::vector<std::string> Driver::Trace() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->trace;
}

std::u16string Driver::ClipboardText() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->clipboardText;
}

std::vector<std::string> Driver::TakeTrace() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  std::vector<std::string> taken;
  taken.swap(shared_->trace);
  return taken;
}

platform::Surface Driver::Screen() {
  // The program is blocked while the driver looks, so the core's state is
  // the driver's to read.
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return platform::ComposedScreen();
}

bool Driver::SaveScreenshot(const std::string& path) { return WritePng(Screen(), path); }

platform::Surface Driver::Presented() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->presented;
}

std::uint64_t Driver::PixelsPresented() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->pixelsPresented;
}

void Driver::SetHelpShown(bool shown) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->helpShown = shown;
}

int IdleProgram() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace headless
