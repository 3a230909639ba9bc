/*
 * Plays sounds by name through `AudioController`, subject to the player's effects and music
 * switches. One shared state holds copies of both switches and the last track asked for. The
 * playing calls fill it on first use, and change events from `Game` keep it current afterwards.
 */
#include "core/audio/audio_manager.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/audio/audio_controller.h"

namespace tidemates {
namespace {

struct AudioState : Tracked {
  bool initialized = false;
  bool fx = false;
  bool music = false;
  std::string lastMusic;
};

// Replacing it ends its subscriptions.
std::optional<AudioState> state(std::in_place);

AudioState& InitializedState() {
  // Without a game the attempt fails and a fresh state keeps both switches off, so effects stay
  // silent and the next call tries again.
  if (!state->initialized) AudioManager::Initialize();
  return *state;
}

}  // namespace

void AudioManager::Initialize() {
  if (!App::Game()) {
    tidemates::Log::Error("App.Game is null");
    return;
  }
  state->fx = Game::Fx();
  state->music = Game::Music();
  // A repeated call rereads the switches but stops here, so each handler is subscribed only once
  // per state.
  if (std::exchange(state->initialized, true)) return;
  Game::OnFxChange.Subscribe(&*state, &AudioManager::OnFxChange);
  Game::OnMusicChange.Subscribe(&*state, &AudioManager::OnMusicChange);
}

void AudioManager::Play(std::string_view name) {
  if (InitializedState().fx) AudioController::Play(name);
}

void AudioManager::PlayAmbienceSound(std::string_view name) {
  if (InitializedState().fx) AudioController::PlayAmbience(name);
}

void AudioManager::PlayMusic(std::string_view name) {
  if (InitializedState().lastMusic == name) return;
  state->lastMusic = name;
  if (state->music) AudioController::PlayMusic(name);
}

bool AudioManager::IsPlaying(std::string_view name) {
  InitializedState();
  return AudioController::IsPlaying(name);
}

void AudioManager::OnFxChange(bool turn_on) {
  state->fx = turn_on;
  AudioController::SetAmbienceEnabled(turn_on);
}

void AudioManager::OnMusicChange(bool turn_on) {
  state->music = turn_on;
  // The track comes first: switched on, the channel starts the last one that it was given.
  if (turn_on && !AudioController::IsPlaying(state->lastMusic)) AudioController::PlayMusic(state->lastMusic);
  AudioController::SetMusicEnabled(turn_on);
}

// The fresh state is uninitialized, so the next play or query reads the switches and subscribes
// anew.
void AudioManager::CleanInstance() { state.emplace(); }

}  // namespace tidemates
