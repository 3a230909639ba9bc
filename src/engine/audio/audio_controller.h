// Plays sounds by name on the effects, music and ambience channels. Nothing plays while no controller exists.
//
// A name means the resource "Sounds/" + name, unless a controller has an item for it; the newest controller is asked
// first, so a book can bring its own music:
//
//   <AudioController><items><item name="Play_Music_Story" sound="Sounds/Music_Sunmere"/></items></AudioController>
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class AudioController : public Component {
 public:
  struct Item {
    std::string name;
    std::string sound;
    float volume = 1;

    static void Describe(Schema<Item>& schema);
  };

  static void Describe(Schema<AudioController>& schema);

  static bool Exists();

  // An unknown name is logged and plays nothing.
  static void Play(std::string_view name);
  // Each loops, and fades over from what its channel was playing.
  static void PlayMusic(std::string_view name, float volume = 1);
  static void PlayAmbience(std::string_view name, float volume = 1);

  // On any channel.
  static bool IsPlaying(std::string_view name);
  static void Stop(std::string_view name);

  // A channel that is switched off is silent; switched on again, it starts its last sound anew.
  static void SetMusicEnabled(bool enabled);
  static void SetAmbienceEnabled(bool enabled);

  const std::vector<Item>& Items() const { return items_; }
  // Null when this controller has none.
  const Item* FindItem(std::string_view name) const;

 private:
  void OnCreated() override;
  void OnApplicationPause(bool paused) override;

  std::vector<Item> items_;
  // Whether the controller survives scene loads.
  bool persistent_ = false;
};

}  // namespace tidemates
