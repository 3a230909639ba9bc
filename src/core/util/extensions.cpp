/*
 * Answers small questions about the active scene, the platform and the overlap of two objects.
 */
#include "core/util/extensions.h"

#include "engine/platform/platform.h"
#include "engine/scene/scenes.h"

namespace tidemates {

bool U::SceneIs(std::string_view scene) { return Scenes::ActiveName() == scene; }

bool Extensions::RectExtensions::WorldSpaceOverlaps(const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
  const Rect first = GetBounds(a);
  const Rect second = GetBounds(b);
  // Spans 0 to 2 and 3 to 5 give 3 to 2 here: a negative width means they are apart.
  const Rect shared{glm::max(first.min, second.min), glm::min(first.max, second.max)};
  return shared.Width() > 0 && shared.Height() > 0;
}

std::string Kestrelle::Helpers::GetPlatform() { return Platform::Current().Name(); }

}  // namespace tidemates
