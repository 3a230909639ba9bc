/*
 * Plays sounds by name on the current AudioDevice. Resolve turns a name into a sound and volume by
 * asking the live controllers, and StartVoice starts it and gives back a Voice, which pairs the
 * name with the device's id. Single sounds gather in a list, while music and ambience hold one
 * looping voice each. These channels are shared by all controllers and belong to none of them.
 */
#include "engine/audio/audio_controller.h"

#include <algorithm>

#include "engine/audio/audio_device.h"

namespace tidemates {
namespace {

// Oldest first.
std::vector<Ref<AudioController>> controllers;

AudioController::Item Resolve(std::string_view name) {
  for (auto controller = controllers.rbegin(); controller != controllers.rend(); ++controller) {
    // A Ref whose controller is gone stays in the list until the next OnCreated, so it is tested
    // before use.
    if (const auto* item = *controller ? (*controller)->FindItem(name) : nullptr) return *item;
  }
  // Without an item, "Click" becomes the resource "Sounds/Click" at the default volume of 1.
  return {std::string(name), fmt::format("Sounds/{}", name)};
}

struct Voice {
  std::string name;
  VoiceId id = kNoVoice;

  bool Playing() const { return AudioDevice::Current().IsPlaying(id); }
  void Stop() const { AudioDevice::Current().Stop(id); }
};

Voice StartVoice(std::string_view name, float volume, Playback playback) {
  // Whatever goes wrong below, the voice keeps its name and has kNoVoice as its id, so a channel
  // still knows what it was asked to play.
  Voice voice{std::string(name)};
  if (!AudioController::Exists() || name.empty()) return voice;
  const AudioController::Item item = Resolve(name);
  if (const std::optional<Resource> sound = Resources::Find(item.sound, ResourceKind::Sound)) {
    Guarded("a sound", [&] { voice.id = AudioDevice::Current().Start(*sound, volume * item.volume, playback); });
  } else {
    Log::Warning("There is no sound \"{}\"", name);
  }
  return voice;
}

class LoopChannel {
 public:
  void Play(std::string name, float volume) {
    voice_.Stop();
    volume_ = volume;
    // While the channel is off, only the name and volume are kept, for SetEnabled to start later.
    voice_ = enabled_ ? StartVoice(name, volume, Playback::Loop) : Voice{name};
  }
  void SetEnabled(bool enabled) {
    // The new setting is stored before Play reads it. Setting the same value again does nothing,
    // so a running loop is not restarted.
    if (std::exchange(enabled_, enabled) != enabled) Play(voice_.name, volume_);
  }
  bool IsPlaying(std::string_view name) const { return voice_.name == name && voice_.Playing(); }
  void Stop(std::string_view name) {
    // Playing the empty name stops the voice and forgets it, so that switching the channel off and
    // on does not bring it back.
    if (voice_.name == name) Play({}, 1);
  }

 private:
  Voice voice_;
  float volume_ = 1;
  bool enabled_ = true;
};

std::vector<Voice> effects;
LoopChannel music;
LoopChannel ambience;

}  // namespace

REGISTER_COMPONENT(AudioController);

void AudioController::Item::Describe(Schema<Item>& schema) {
  schema.Field("name", &Item::name).Required();
  schema.Field("sound", &Item::sound).Required();
  schema.Field("volume", &Item::volume);
}

void AudioController::Describe(Schema<AudioController>& schema) {
  schema.Field("items", &AudioController::items_);
  schema.Field("persistent", &AudioController::persistent_);
}

bool AudioController::Exists() {
  return std::ranges::any_of(controllers, [](const auto& controller) { return bool(controller); });
}

void AudioController::Play(std::string_view name) {
  // Finished sounds are dropped only here, which keeps the list from growing with every call.
  std::erase_if(effects, [](const Voice& voice) { return !voice.Playing(); });
  effects.push_back(StartVoice(name, 1, Playback::Once));
}

void AudioController::PlayMusic(std::string_view name, float volume) { music.Play(std::string(name), volume); }

void AudioController::PlayAmbience(std::string_view name, float volume) { ambience.Play(std::string(name), volume); }

bool AudioController::IsPlaying(std::string_view name) {
  return music.IsPlaying(name) || ambience.IsPlaying(name) ||
         std::ranges::any_of(effects, [name](const Voice& voice) { return voice.name == name && voice.Playing(); });
}

void AudioController::Stop(std::string_view name) {
  music.Stop(name);
  ambience.Stop(name);
  // The same sound may be playing several times over, and each playing is stopped. The entries
  // stay until the next Play.
  for (const Voice& voice : effects) {
    if (voice.name == name) voice.Stop();
  }
}

void AudioController::SetMusicEnabled(bool enabled) { music.SetEnabled(enabled); }

void AudioController::SetAmbienceEnabled(bool enabled) { ambience.SetEnabled(enabled); }

const AudioController::Item* AudioController::FindItem(std::string_view name) const {
  const auto found = std::ranges::find(items_, name, &Item::name);
  // The first of several items with one name wins. The pointer leads into items_, so it must not
  // outlive the controller.
  return found == items_.end() ? nullptr : &*found;
}

void AudioController::OnCreated() {
  std::erase_if(controllers, [](const auto& controller) { return !controller; });
  controllers.emplace_back(this);
  if (persistent_) KeepAcrossScenes(Object());
}

// Acts on the whole device, not just on sounds from this controller's items.
void AudioController::OnApplicationPause(bool paused) { AudioDevice::Current().SetPaused(paused); }

}  // namespace tidemates
