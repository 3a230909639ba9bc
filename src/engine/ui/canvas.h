// The top of a tree of UI, and the place of that tree in the order of drawing.
//
// A canvas with no other above it fills the screen. It is scaled so that its reference size just fits and grows along
// the other axis: 720 x 1280 becomes 960 x 1280 at 3:4 and 720 x 1680 at 9:21. World positions under it are screen
// pixels. A nested canvas keeps its own rectangle. Disabling a canvas hides its tree.
//
// Everything on the screen is drawn in one order: by sorting layer, then sorting order, then camera depth (overlays
// last), then place in the tree.
#pragma once

#include "engine/ui/camera.h"

namespace tidemates {

enum class RenderMode {
  Overlay,  // fills the screen
  Camera,   // fills what its camera draws to, and shows only while the camera does; an overlay without one
  World,    // keeps its own rectangle and is seen through its camera, or without one through all
};
ENUM_NAMES(RenderMode, Overlay, Camera, World)

// From back to front.
enum class SortingLayer { Background, Default, Characters, UI, Popup, Modal, Overlay };
ENUM_NAMES(SortingLayer, Background, Default, Characters, UI, Popup, Modal, Overlay)

struct Sorting {
  SortingLayer layer = SortingLayer::Default;
  int order = 0;
  auto operator<=>(const Sorting&) const = default;
};

class Canvas final : public Visual {
 public:
  static void Describe(Schema<Canvas>& schema);
  Canvas() : Visual(Role::Canvas) {}

  // The topmost canvas at or above `object`; may be empty.
  static Ref<Canvas> RootOf(const SceneObject& object);
  // Sizes every root canvas to its screen. Runs by itself each frame, ahead of layout.
  static void FitAll();

  RenderMode Mode() const { return mode_; }
  void SetMode(RenderMode mode) { Change(mode_, mode); }
  Ref<Camera> GetCamera() const { return camera_; }
  void SetCamera(const Ref<Camera>& camera) { Change(camera_, camera); }
  Vec2 ReferenceSize() const { return reference_size_; }
  void SetReferenceSize(Vec2 size) { Change(reference_size_, size); }
  // Pixels a unit.
  float ScaleFactor() const;

  // Lets a nested canvas be sorted by its own layer and order; it then also escapes the masks above it.
  bool OverridesSorting() const { return override_sorting_; }
  void SetOverrideSorting(bool overrides) { Change(override_sorting_, overrides); }
  Sorting GetSorting() const { return sorting_; }
  SortingLayer GetSortingLayer() const { return sorting_.layer; }
  void SetSortingLayer(SortingLayer layer) { Change(sorting_.layer, layer); }
  int SortingOrder() const { return sorting_.order; }
  void SetSortingOrder(int order) { Change(sorting_.order, order); }

 private:
  void OnEnabled() override;
  void OnDisabled() override;
  void Fit();

  RenderMode mode_ = RenderMode::Overlay;
  Ref<Camera> camera_;
  Vec2 reference_size_{720, 1280};
  bool override_sorting_ = false;
  Sorting sorting_;
  bool fitted_ = false;
};

// Between an object's local units and screen pixels (from the bottom left), through whatever camera shows it.
Affine LocalToScreen(const SceneObject& object);
Vec2 ScreenToLocal(const SceneObject& object, Vec2 screen_point);
Rect ScreenRect(const SceneObject& object);

}  // namespace tidemates
