/*
 * Keeps the list of enabled cameras and builds the transform from the world to a target's pixels.
 * Enabling and disabling maintain the list; the lookups by depth read it.
 */
#include "engine/ui/camera.h"

#include <algorithm>

#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

std::vector<Ref<Camera>> enabled_cameras;

}  // namespace

REGISTER_COMPONENT(Camera);

void Camera::Describe(Schema<Camera>& schema) {
  schema.Field("orthographicSize", &Camera::orthographic_size_);
  schema.Field("depth", &Camera::depth_);
  schema.Field("backgroundColor", &Camera::background_color_);
  schema.Field("layers", &Camera::layers_);
  schema.Field("subject", &Camera::subject_);
  schema.Field("targetTexture", &Camera::target_);
}

std::vector<Ref<Camera>> Camera::All() {
  const auto depth = [](const Ref<Camera>& camera) { return camera->depth_; };
  std::vector<Ref<Camera>> cameras;
  for (const Ref<Camera>& camera : enabled_cameras) {
    // `upper_bound` puts a camera behind those of equal depth, so ties keep the order of enabling.
    cameras.insert(std::ranges::upper_bound(cameras, camera->depth_, {}, depth), camera);
  }
  return cameras;
}

Ref<Camera> Camera::Main() {
  for (const Ref<Camera>& camera : All()) {
    if (!camera->target_) return camera;
  }
  return nullptr;
}

bool Camera::Sees(std::string_view layer) const {
  return layers_.empty() || std::ranges::find(layers_, layer) != layers_.end();
}

void Camera::Render() { Renderer::DrawToTarget(*this); }

Affine Camera::WorldToTarget(Vec2 target_size) const {
  // Pixels a world unit: a target 1280 high with a size of 640 gives 1. The floor keeps a size of
  // zero from dividing by zero.
  const float zoom = target_size.y / (2 * std::max(orthographic_size_, 1e-3f));
  // Read from the right: world to camera space, then zoomed, with the camera's position at the
  // target's centre.
  return Affine::From(target_size / 2.0f, 0, Vec2(zoom)) * ObjectRef().LocalToWorld().Inverse();
}

void Camera::OnEnabled() {
  Visual::OnEnabled();
  enabled_cameras.emplace_back(this);
}

void Camera::OnDisabled() {
  Visual::OnDisabled();
  std::erase(enabled_cameras, this);
}

}  // namespace tidemates
