// The game's one way to play effects and music by name. It follows the player's two switches.
#pragma once

#include <string_view>

namespace tidemates {

class AudioManager {
 public:
  // Reads the switches and follows them from now on. The operations below call it when they must.
  static void Initialize();

  static void Play(std::string_view name);
  static void PlayAmbienceSound(std::string_view name);
  // Asking for the same track again does nothing. One asked for while music is off starts when it is switched on.
  static void PlayMusic(std::string_view name);
  static bool IsPlaying(std::string_view name);

  static void OnFxChange(bool turn_on);
  static void OnMusicChange(bool turn_on);

  // Forgets the switches and the last track.
  static void CleanInstance();
  // The manager's diagnostic lines are switched off.
  static void Log(std::string_view /*text*/) {}
};

}  // namespace tidemates
