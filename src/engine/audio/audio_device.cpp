/*
 * Holds the one AudioDevice in use, a SilentAudio until Install replaces it.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/silent/silent_audio.h"

namespace tidemates {
namespace {

std::unique_ptr<AudioDevice>& Installed() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudio>();
  return device;
}

}  // namespace

AudioDevice& AudioDevice::Current() { return *Installed(); }

// Destroys the previous device, so no reference from Current may be kept across this call.
void AudioDevice::Install(std::unique_ptr<AudioDevice> device) { Installed() = std::move(device); }

}  // namespace tidemates
