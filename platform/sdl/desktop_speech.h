// The desktop's speech: what the game and the platform say to a player who
// listens, spoken through speech-dispatcher (libspeechd) in the voice and at
// the rate the player chose for it. Spoken when the player ticked "Speak the
// game", or when the desktop's screen reader runs (AT-SPI's
// ScreenReaderEnabled, read once at the start). Everything that talks to the
// speech service or the session bus runs on a thread of its own, so the game
// never waits: without the service the game is silent and says why once on
// standard error.
#pragma once

#include <memory>
#include <string>

#include "platform/core/backend.h"

namespace sdl {

class DesktopSpeech : public platform::Speech {
 public:
  // Starts the thread, which first asks the session bus whether a screen
  // reader runs, and ends there when nobody listens (ticking "Speak the
  // game" starts it again); it connects to the speech service at the first
  // text.
  DesktopSpeech();
  // Ends the thread, waiting a moment for it to hang up; a thread stuck on
  // a service that does not answer is left to end with the program.
  ~DesktopSpeech() override;
  DesktopSpeech(const DesktopSpeech&) = delete;
  DesktopSpeech& operator=(const DesktopSpeech&) = delete;

  // Queues the text for the thread. An urgent text goes first and cuts off
  // what is being said and what waits; a description of the windows
  // replaces the one before it that has not been said yet.
  void Announce(const std::u16string& text, platform::Urgency urgency,
                platform::SpeechSource source) override;
  bool Listening() override;
  void SetWanted(bool wanted) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace sdl
