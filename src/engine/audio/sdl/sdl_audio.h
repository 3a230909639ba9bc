// Sound through SDL_mixer.
#pragma once

#include "engine/audio/audio_device.h"

namespace tidemates {

// A silent device when the machine has no sound output.
std::unique_ptr<AudioDevice> OpenSdlAudio();

}  // namespace tidemates
