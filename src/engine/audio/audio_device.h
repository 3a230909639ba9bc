// What makes the sound. The game plays by name, through `AudioController`.
#pragma once

#include <memory>

#include "engine/assets/resources.h"

namespace tidemates {

// Numbers one playing of a sound; never used twice.
using VoiceId = int;
inline constexpr VoiceId kNoVoice = 0;

enum class Playback { Once, Loop };

class AudioDevice {
 public:
  // A silent one until another is installed.
  static AudioDevice& Current();
  static void Install(std::unique_ptr<AudioDevice> device);

  virtual ~AudioDevice() = default;

  // `volume` is from 0 to 1. Loops fade in and out. Gives `kNoVoice` when the sound cannot be played.
  virtual VoiceId Start(const Resource& sound, float volume, Playback playback) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Holds every voice where it is, while the application is in the background.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace tidemates
