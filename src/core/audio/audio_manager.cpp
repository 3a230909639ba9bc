#include "core/audio/audio_manager.h"

#include "engine/audio/audio_controller.h"

// Incomplete: not yet tied to the language table and the player state.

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
  if (!state->initialized) AudioManager::Initialize();
  return *state;
}

}  // namespace

void AudioManager::Initialize() { state->initialized = state->fx = state->music = true; }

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
  AudioController::SetMusicEnabled(turn_on);
  if (turn_on && !AudioController::IsPlaying(state->lastMusic)) AudioController::PlayMusic(state->lastMusic);
}

void AudioManager::CleanInstance() { state.emplace(); }

}  // namespace tidemates
