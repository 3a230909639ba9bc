#include "core/audio/audio_manager.h"
#include "engine/scene/component.h"

namespace tidemates {

// Plays one effect when a clip or a control calls `PlaySoundEvent`.
class PlaySound : public Component {
 public:
  static void Describe(Schema<PlaySound>& schema) {
    schema.Field("sound", &PlaySound::sound_).Required();
    schema.Method("PlaySoundEvent", &PlaySound::PlaySoundEvent);
  }

  void PlaySoundEvent() { AudioManager::Play(sound_); }

 private:
  std::string sound_;
};

REGISTER_COMPONENT(PlaySound);

}  // namespace tidemates
