/*
 * Fits root canvases to the screen or to their camera's target, and converts between local units
 * and screen pixels. Enabled canvases sit in one list that a layout hook walks each frame;
 * enabling also fits at once, so a canvas need not wait for the hook. The conversions choose a
 * camera by the object's root canvas and use the plain world transform when there is none.
 */
#include "engine/ui/canvas.h"

#include <glm/geometric.hpp>

#include "engine/scene/frame.h"
#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

std::vector<Ref<Canvas>> enabled_canvases;

const FrameHook kFitHook(FramePhase::Layout, &Canvas::FitAll, -100);

Vec2 WorldScale(const SceneObject* object) {
  if (!object) return Vec2(1);
  const Affine& to_world = object->LocalToWorld();
  // `Fit` divides by this, so a parent scaled to zero must not give zero.
  return glm::max(Vec2(glm::length(to_world.x), glm::length(to_world.y)), 1e-6f);
}

// An object without a layer takes the nearest one above it, as the walk in `DrawOrder::AddTree`
// hands layers down.
std::string_view LayerOf(const SceneObject& object) {
  const SceneObject* holder = &object;
  while (holder->Layer().empty() && holder->ParentPointer()) holder = holder->ParentPointer();
  return holder->Layer();
}

// Empty when world positions are screen pixels already.
Ref<Camera> CameraShowing(const SceneObject& object) {
  const Ref<Canvas> canvas = Canvas::RootOf(object);
  if (canvas && canvas->Mode() != RenderMode::World) return nullptr;
  if (canvas && canvas->GetCamera()) return canvas->GetCamera();
  Ref<Camera> frontmost;
  for (const Ref<Camera>& camera : Camera::All()) {
    // The list runs from the lowest depth up, so the last match has the highest.
    if (!camera->TargetTexture() && camera->Sees(LayerOf(object))) frontmost = camera;
  }
  return frontmost;
}

}  // namespace

REGISTER_COMPONENT(Canvas);

void Canvas::Describe(Schema<Canvas>& schema) {
  schema.Field("mode", &Canvas::mode_);
  schema.Field("camera", &Canvas::camera_);
  schema.Field("referenceSize", &Canvas::reference_size_);
  schema.Field("overrideSorting", &Canvas::override_sorting_);
  schema.Field("sortingLayer", &Canvas::sorting_, &Sorting::layer);
  schema.Field("sortingOrder", &Canvas::sorting_, &Sorting::order);
}

Ref<Canvas> Canvas::RootOf(const SceneObject& object) {
  Ref<Canvas> root;
  for (const SceneObject* above = &object; above; above = above->ParentPointer()) {
    // Overwritten on the way up, so the topmost canvas remains.
    if (Ref<Canvas> canvas = above->GetComponent<Canvas>()) root = std::move(canvas);
  }
  return root;
}

void Canvas::FitAll() {
  for (const Ref<Canvas>& canvas : enabled_canvases) canvas->Fit();
}

// Measures how long the root's y axis is on the screen, so a nested canvas reports its root's
// factor.
float Canvas::ScaleFactor() const { return glm::length(LocalToScreen(RootOf(ObjectRef())->ObjectRef()).y); }

void Canvas::OnEnabled() {
  Visual::OnEnabled();
  enabled_canvases.emplace_back(this);
  Fit();
}

void Canvas::OnDisabled() {
  Visual::OnDisabled();
  std::erase(enabled_canvases, this);
}

void Canvas::Fit() {
  SceneObject& object = ObjectRef();
  if (mode_ == RenderMode::World) return;
  // `fitted_` limits the reset below to a canvas that was fitted as a root before, and to one
  // time; a scale given to it later stays.
  if (RootOf(object) != this) {
    // A root that was moved under another canvas would otherwise be scaled twice.
    if (std::exchange(fitted_, false)) {
      object.SetScale(1);
      object.Stretch();
    }
    return;
  }
  const TexturePtr target = mode_ == RenderMode::Camera && camera_ ? camera_->TargetTexture() : nullptr;
  const Vec2 pixels = target ? Vec2(target->Width(), target->Height()) : Renderer::ScreenSize();
  const Vec2 fit = pixels / glm::max(reference_size_, 1.0f);
  // The smaller ratio lets the whole reference fit. For 720 x 1280 on 1080 x 1440 the ratios are
  // 1.5 and 1.125; 1.125 wins, and the canvas becomes 960 x 1280 units.
  const float scale = std::min(fit.x, fit.y);

  const SceneObject* parent = object.ParentPointer();
  Placement placement;
  placement.anchor_min = placement.anchor_max = parent ? parent->Pivot() : Vec2(0);
  placement.anchored_position = parent ? parent->ToLocal(pixels / 2.0f) : pixels / 2.0f;
  placement.size_delta = pixels / scale;
  // Dividing by the parent's world scale cancels it, so a unit covers `scale` pixels whatever
  // stands above.
  placement.scale = scale / WorldScale(parent);
  if (placement != object.GetPlacement()) object.SetPlacement(placement);
  fitted_ = true;
}

Affine LocalToScreen(const SceneObject& object) {
  const Ref<Camera> camera = CameraShowing(object);
  return camera ? camera->WorldToTarget(Renderer::ScreenSize()) * object.LocalToWorld() : object.LocalToWorld();
}

Vec2 ScreenToLocal(const SceneObject& object, Vec2 screen_point) {
  return LocalToScreen(object).Inverse().Point(screen_point);
}

Rect ScreenRect(const SceneObject& object) { return LocalToScreen(object).Bounds(object.LocalRect()); }

}  // namespace tidemates
