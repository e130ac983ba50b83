// The desktop's speech over speech-dispatcher, on a thread of its own.
#include "platform/sdl/desktop_speech.h"

#include <dbus/dbus.h>
#include <libspeechd.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace sdl {

namespace {

// Texts that wait while the service is slow: the oldest go first, as no
// player wants to hear what happened a minute ago.
constexpr std::size_t kMostWaiting = 16;
// How long the session bus has to say whether a screen reader runs.
constexpr int kBusAnswerMilliseconds = 1000;
// How long the end of the game waits for the thread to hang up.
constexpr auto kHangUpTime = std::chrono::milliseconds(300);

// Whether the session bus has a way to be reached without starting one.
bool SessionBusKnown() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
      address != nullptr && address[0] != '\0') {
    return true;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') {
    return false;
  }
  struct stat info {};
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// AT-SPI's ScreenReaderEnabled, from the session bus; false when it can't be
// read. The accessibility bus is not started for the question.
bool ScreenReaderRunning() {
  if (!SessionBusKnown()) {
    return false;
  }
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (bus == nullptr) {
    dbus_error_free(&error);
    return false;
  }
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  bool running = false;
  DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                   "org.freedesktop.DBus.Properties", "Get");
  if (call != nullptr) {
    dbus_message_set_auto_start(call, FALSE);
    const char* interface = "org.a11y.Status";
    const char* property = "ScreenReaderEnabled";
    dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, kBusAnswerMilliseconds, &error);
    if (reply != nullptr) {
      DBusMessageIter value;
      DBusMessageIter inside;
      if (dbus_message_iter_init(reply, &value) &&
          dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&value, &inside);
        if (dbus_message_iter_get_arg_type(&inside) == DBUS_TYPE_BOOLEAN) {
          dbus_bool_t enabled = FALSE;
          dbus_message_iter_get_basic(&inside, &enabled);
          running = enabled != FALSE;
        }
      }
      dbus_message_unref(reply);
    }
    dbus_message_unref(call);
  }
  dbus_error_free(&error);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return running;
}

struct Spoken {
  std::string text;
  SPDPriority priority = SPD_MESSAGE;
};

// The speech service's priority of a text: an urgent one is important (it
// interrupts); the game's own texts are messages (said in turn, never
// dropped by the service); a window's description and a key's echo are
// text (a newer one replaces it, as the focus moves on).
SPDPriority PriorityOf(platform::Urgency urgency, platform::SpeechSource source) {
  if (urgency == platform::Urgency::Urgent) {
    return SPD_IMPORTANT;
  }
  return source == platform::SpeechSource::Game ? SPD_MESSAGE : SPD_TEXT;
}

}  // namespace

struct DesktopSpeech::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Spoken> waiting;
  bool stop = false;
  bool running = false;  // a thread runs Run()
  bool checked = false;  // the session bus was asked about the screen reader
  bool failed = false;   // the service could not be reached: nothing more is queued
  bool wanted = false;
  bool screenReader = false;

  void Run();
  SPDConnection* Connect();
};

namespace {

// Starts the thread; with the state's lock held.
void StartThread(const std::shared_ptr<DesktopSpeech::State>& state) {
  state->running = true;
  std::thread([state] { state->Run(); }).detach();
}

}  // namespace

SPDConnection* DesktopSpeech::State::Connect() {
  // A speech service the player named is used as it is; otherwise the
  // desktop's is started when it does not run yet, as every client does.
  const char* named = std::getenv("SPEECHD_ADDRESS");
  const bool autospawn = named == nullptr || named[0] == '\0';
  char* why = nullptr;
  SPDConnection* connection =
      spd_open2("tirvo", "main", nullptr, SPD_MODE_SINGLE, nullptr, autospawn ? 1 : 0, &why);
  if (connection == nullptr) {
    std::fprintf(stderr, "tirvo: nothing is spoken: speech-dispatcher can't be reached (%s)\n",
                 why != nullptr ? why : "no answer");
  }
  std::free(why);
  return connection;
}

void DesktopSpeech::State::Run() {
  if (!checked) {
    const bool reader = ScreenReaderRunning();
    std::lock_guard<std::mutex> lock(mutex);
    screenReader = reader;
    checked = true;
    if (!wanted && !screenReader) {
      // Nobody listens: no thread stays for nothing. Ticking "Speak the
      // game" starts one again.
      running = false;
      changed.notify_all();
      return;
    }
  }
  SPDConnection* connection = nullptr;
  for (;;) {
    Spoken next;
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return stop || !waiting.empty(); });
      if (stop) {
        break;
      }
      next = std::move(waiting.front());
      waiting.pop_front();
    }
    if (connection == nullptr) {
      connection = Connect();
      if (connection == nullptr) {
        std::lock_guard<std::mutex> lock(mutex);
        failed = true;
        waiting.clear();
        continue;
      }
    }
    if (next.priority == SPD_IMPORTANT) {
      spd_cancel(connection);  // what this game is saying stops at once
    }
    if (spd_say(connection, next.priority, next.text.c_str()) < 0) {
      std::fprintf(stderr, "tirvo: nothing more is spoken: speech-dispatcher stopped answering\n");
      std::lock_guard<std::mutex> lock(mutex);
      failed = true;
      waiting.clear();
      break;
    }
  }
  if (connection != nullptr) {
    spd_close(connection);
  }
  std::lock_guard<std::mutex> lock(mutex);
  running = false;
  changed.notify_all();
}

DesktopSpeech::DesktopSpeech() : state_(std::make_shared<State>()) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  StartThread(state_);
}

DesktopSpeech::~DesktopSpeech() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->stop = true;
  state_->changed.notify_all();
  state_->changed.wait_for(lock, kHangUpTime, [&] { return !state_->running; });
}

bool DesktopSpeech::Listening() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return (state_->wanted || state_->screenReader) && !state_->failed;
}

void DesktopSpeech::SetWanted(bool wanted) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->wanted = wanted;
  // Before the bus has answered, the first thread sees the choice itself.
  if (wanted && state_->checked && !state_->running && !state_->failed && !state_->stop) {
    StartThread(state_);
  }
}

void DesktopSpeech::Announce(const std::u16string& text, platform::Urgency urgency,
                             platform::SpeechSource source) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!(state_->wanted || state_->screenReader) || state_->failed || text.empty()) {
    return;
  }
  Spoken spoken{platform::ToUtf8(text), PriorityOf(urgency, source)};
  auto& waiting = state_->waiting;
  if (spoken.priority == SPD_IMPORTANT) {
    waiting.clear();
  } else if (spoken.priority == SPD_TEXT && !waiting.empty() &&
             waiting.back().priority == SPD_TEXT) {
    waiting.pop_back();
  }
  waiting.push_back(std::move(spoken));
  while (waiting.size() > kMostWaiting) {
    waiting.pop_front();
  }
  state_->changed.notify_all();
}

}  // namespace sdl
