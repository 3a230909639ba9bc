#include "engine/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/audio/silent/silent_audio.h"
#include "engine/base/log.h"

namespace tidemates {
namespace {

constexpr int kSampleRate = 32000;  // that of the game's own sounds, so that loading them converts nothing
constexpr int kBufferFrames = 1024;
constexpr std::size_t kWavHeaderBytes = 44;
constexpr std::size_t kFrameBytes = 4;
constexpr int kChannels = 24;
constexpr int kLoopFadeMs = 700;
constexpr int kEffectFadeMs = 60;

// Whether this is a plain WAV file whose samples are already what the mixer plays: 16-bit stereo at its rate.
bool IsInMixerFormat(std::string_view file) {
  using namespace std::string_view_literals;
  static_assert(kSampleRate == 0x7d00 && MIX_DEFAULT_FORMAT == AUDIO_S16LSB);
  constexpr auto kHeader = "WAVEfmt \x10\0\0\0\x01\0\x02\0\0\x7d\0\0\0\xf4\x01\0\x04\0\x10\0data"sv;
  return file.size() >= kWavHeaderBytes + kFrameBytes && file.substr(8).starts_with(kHeader);
}

class SdlAudio final : public AudioDevice {
 public:
  SdlAudio() { Mix_AllocateChannels(kChannels); }
  ~SdlAudio() override {
    channels_ = {};
    effects_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  VoiceId Start(const Resource& sound, float volume, Playback playback) override {
    const int index = Mix_GroupAvailable(-1);
    const bool loop = playback == Playback::Loop;
    if (index < 0) return kNoVoice;
    ReleaseIdleChannels();
    // Loops are large, so only their channel keeps them.
    const Chunk chunk = loop ? Decode(sound) : Effect(sound);
    if (!chunk) return kNoVoice;
    Mix_Volume(index, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if ((loop ? Mix_FadeInChannel(index, chunk.get(), -1, kLoopFadeMs) : Mix_PlayChannel(index, chunk.get(), 0)) < 0) {
      return kNoVoice;
    }
    channels_[index] = {++last_voice_, chunk, loop};
    return last_voice_;
  }

  void Stop(VoiceId voice) override {
    const int index = ChannelOf(voice);
    if (index < 0) return;
    channels_[index].voice = kNoVoice;
    // The mixer refuses to fade a channel that is at volume 0, as a loop is when it has only just begun.
    if (Mix_FadeOutChannel(index, channels_[index].loop ? kLoopFadeMs : kEffectFadeMs) == 0) Mix_HaltChannel(index);
  }

  bool IsPlaying(VoiceId voice) const override { return ChannelOf(voice) >= 0; }

  void SetPaused(bool paused) override { paused ? Mix_Pause(-1) : Mix_Resume(-1); }

 private:
  using Chunk = std::shared_ptr<Mix_Chunk>;

  struct Channel {
    VoiceId voice = kNoVoice;
    Chunk chunk;
    bool loop = false;
  };

  static Chunk Decode(const Resource& sound) {
    const auto file = std::make_shared<std::string>(sound.Read());
    // Music is megabytes long, so it is played from the file's own bytes and not from a copy.
    if (IsInMixerFormat(*file)) {
      const auto length = static_cast<Uint32>((file->size() - kWavHeaderBytes) / kFrameBytes * kFrameBytes);
      return {Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(file->data() + kWavHeaderBytes), length),
              [file](Mix_Chunk* chunk) { Mix_FreeChunk(chunk); }};
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file->data(), static_cast<int>(file->size())), 1);
    if (chunk) return {chunk, Mix_FreeChunk};
    Log::Error("{} is not a sound: {}", sound.file, Mix_GetError());
    return nullptr;
  }

  Chunk Effect(const Resource& sound) {
    const auto [entry, added] = effects_.try_emplace(sound.Identity());
    if (added) entry->second = Decode(sound);
    return entry->second;
  }

  void ReleaseIdleChannels() {
    for (int index = 0; index < kChannels; ++index) {
      if (!Mix_Playing(index)) channels_[index] = {};
    }
  }

  int ChannelOf(VoiceId voice) const {
    const auto index = static_cast<int>(std::ranges::find(channels_, voice, &Channel::voice) - channels_.begin());
    return voice != kNoVoice && index < kChannels && Mix_Playing(index) ? index : -1;
  }

  std::array<Channel, kChannels> channels_;
  std::map<std::string, Chunk> effects_;
  VoiceId last_voice_ = kNoVoice;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudio() {
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (started && Mix_OpenAudioDevice(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames, nullptr, 0) == 0) {
    return std::make_unique<SdlAudio>();
  }
  Log::Info("There will be no sound: {}", SDL_GetError());
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return std::make_unique<SilentAudio>();
}

}  // namespace tidemates
