#include "engine/platform/headless/headless_platform.h"

#include <SDL.h>

#include <utility>

#include "engine/platform/device_id.h"

namespace tidemates {

HeadlessPlatform::HeadlessPlatform(PlatformSettings settings)
    : Platform(settings), size_(settings.size.x > 0 && settings.size.y > 0 ? settings.size : kDefaultSize) {}

std::vector<PlatformEvent> HeadlessPlatform::PollEvents() { return std::exchange(posted_, {}); }

void HeadlessPlatform::RequireGraphics() {
  if (surface_) return;
  // Nobody reads SDL's events here, so its handlers would only make the process deaf to Ctrl+C.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!video_) video_.emplace("offscreen");
  surface_.emplace(*video_, size_, SDL_WINDOW_HIDDEN);
}

std::string HeadlessPlatform::DeviceId() { return StoredDeviceId(Folders()); }

}  // namespace tidemates
