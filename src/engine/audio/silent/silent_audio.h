// Plays nothing, but knows what would be playing: a loop until it is stopped, anything else for a second.
#pragma once

#include <map>

#include "engine/async/time.h"
#include "engine/audio/audio_device.h"

namespace tidemates {

class SilentAudio : public AudioDevice {
 public:
  VoiceId Start(const Resource&, float, Playback playback) override {
    std::erase_if(ends_, [](const auto& voice) { return voice.second <= Time::Realtime(); });
    ends_[++last_voice_] = playback == Playback::Loop ? Seconds::max() : Time::Realtime() + 1s;
    return last_voice_;
  }
  void Stop(VoiceId voice) override { ends_.erase(voice); }
  bool IsPlaying(VoiceId voice) const override { return ends_.contains(voice) && ends_.at(voice) > Time::Realtime(); }
  void SetPaused(bool) override {}

 private:
  std::map<VoiceId, Seconds> ends_;
  VoiceId last_voice_ = kNoVoice;
};

}  // namespace tidemates
