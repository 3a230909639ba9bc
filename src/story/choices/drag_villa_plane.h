// Moves the map sideways: an opening pan over all of it, then the finger's drags. It never uncovers the screen's edge.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/pointer.h"

namespace tidemates {

class DragVillaPlane : public Component, public PressObserver, public DragHandler {
 public:
  enum class Side { Left, Center, Right };

  // Layout units in a world unit, in which the drag is measured.
  static constexpr float kWorldUnit = 180;

  static void Describe(Schema<DragVillaPlane>& schema);
  // Where most of `sides` lie; the centre on a tie with it.
  static Side BusiestSide(const std::vector<std::string>& sides);

  // Pans from the left end to the right end, and then to the busiest side. A touch stops it.
  void MoveBackground(const std::vector<std::string>& sides);

  bool enable = true;

 private:
  void OnEnabled() override;
  void Update() override;
  void FixedUpdate() override;
  bool OnPressBegan(const PointerEvent& event) override;
  void OnPressEnded(const PointerEvent&) override { drag_.isPressed = false; }
  // Taking the drag keeps it from ending as a tap on a pin.
  void OnDrag(const PointerEvent&) override {}

  Routine FirstTouchAnim(Side target);
  Task<> Pan(float from, float to, Seconds duration);
  float Overhang() const;
  float Limited(float world_x) const;
  float WorldX(Vec2 screen_point) const;
  void MoveRoots(float x);

  std::vector<Ref<SceneObject>> roots_;  // the map's rectangle first
  float minX_ = -3, maxX_ = 3;
  float minX_4_3_ = -2.5f, maxX_4_3_ = 2.5f;
  float accScale_ = 0.25f;
  float accScaleDown_ = 0.9f;
  Seconds panDuration_ = 2s;
  float panLimit_ = 0, panLimit_4_3_ = 0;  // layout units

  struct Drag {
    bool isPressed = false;
    float zero = 0;       // the finger, when it came down
    float rootStart = 0;  // the map, then
    float accStart = 0;   // the finger, last frame
    float accX = 0;       // the velocity, a physics step
    float dx = 0;         // where the map is heading
  };
  Drag drag_;
  RoutineHandle firstTouchAnim_;
};

}  // namespace tidemates
