/*
 * Checks which sounds the audio manager really starts, by installing a device that notes the name
 * of every sound passed to it. The tests flip the player's switches, tap controls or add a book's
 * controller, and then compare the list of names. The last test opens the SDL device itself.
 */
#include "core/audio/audio_manager.h"

#include <gmock/gmock.h>

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/audio/sdl/sdl_audio.h"
#include "engine/audio/silent/silent_audio.h"
#include "support/memory_resources.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

class ListeningAudio final : public SilentAudio {
 public:
  explicit ListeningAudio(std::vector<std::string>& started) : started_(started) {}

  // Passes the call on after noting it, so that the silent device still hands out a voice and
  // IsPlaying has something to answer with.
  VoiceId Start(const Resource& sound, float volume, Playback playback) override {
    started_.push_back(sound.Name());
    return SilentAudio::Start(sound, volume, playback);
  }

 private:
  std::vector<std::string>& started_;
};

class AudioTest : public ScreenTest {
 protected:
  AudioTest() {
    // Installed before the app starts and loads its audio, so that no sound gets past the list.
    AudioDevice::Install(std::make_unique<ListeningAudio>(started));
    App::Startup();
    App::LoadAudio();
  }

  std::vector<std::string> started;
};

TEST_F(AudioTest, FollowsThePlayersSwitches) {
  AudioManager::PlayMusic("Play_Music_Home");
  // Asking for music that is already playing starts nothing, so the name appears once in the list.
  AudioManager::PlayMusic("Play_Music_Home");
  Game::SetMusic(false);
  Game::SetFx(false);
  EXPECT_FALSE(AudioManager::IsPlaying("Play_Music_Home"));
  // Music asked for while switched off is remembered and starts with the switch. The tap sound
  // below is an effect and is simply dropped.
  AudioManager::PlayMusic("Music_Sunmere");
  AudioManager::Play("Ui_Tap_Basic");
  Game::SetFx(true);
  Game::SetMusic(true);
  AudioManager::Play("quest_done");
  EXPECT_THAT(started, ElementsAre("Play_Music_Home", "Music_Sunmere", "quest_done"));

  Game::SetFx(false);
  // Ambience obeys the effects switch, and this one is not made up for later.
  AudioManager::PlayAmbienceSound("quest_done");
  Game::SetFx(true);
  AudioManager::PlayAmbienceSound("Ui_Tap_Basic");
  EXPECT_THAT(started, ElementsAre("Play_Music_Home", "Music_Sunmere", "quest_done", "Ui_Tap_Basic"));
}

TEST_F(AudioTest, AControlPlaysItsConfiguredSound) {
  Show(R"(<Image name="Bell" size="100"><PlaySound sound="quest_done"/><Button onClick="PlaySoundEvent"/></Image>)");
  game.Tap("@Bell");
  EXPECT_THAT(started, testing::Contains("quest_done"));
}

TEST_F(AudioTest, ABooksControllerBringsItsOwnMusic) {
  Show(
      R"(<AudioController><items><item name="Play_Music_Story" sound="Sounds/Music_Sunmere"/></items></AudioController>)");
  // The controller's item gives the name a different sound: the device sees Music_Sunmere, while
  // the manager goes on knowing it as Play_Music_Story.
  AudioManager::PlayMusic("Play_Music_Story");
  EXPECT_THAT(started, ElementsAre("Music_Sunmere"));
  EXPECT_TRUE(AudioManager::IsPlaying("Play_Music_Story"));
}

TEST(SdlAudio, PlaysTheBuiltSoundsAndRefusesADamagedOne) {
  // The dummy driver lets SDL open without sound hardware, and has to be chosen before the device
  // is opened.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::MountFiles({{"Sounds/Damaged.wav", "RIFF"}});
  const std::unique_ptr<AudioDevice> device = OpenSdlAudio();
  const auto start = [&](std::string_view path) {
    // Looping keeps a short sound from ending before IsPlaying is asked.
    return device->Start(Resources::Require(path, ResourceKind::Sound), 1, Playback::Loop);
  };
  const VoiceId voice = start("Sounds/Play_Music_Home");
  EXPECT_TRUE(device->IsPlaying(voice));
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));
  EXPECT_EQ(start("Sounds/Damaged"), kNoVoice);
}

}  // namespace
}  // namespace tidemates
