// Moves the map sideways: an opening pan over all of it, then the finger's drags. It never uncovers the screen's edge.
// The pan comes to rest where the pins of the choice are all in view, and where the screen is too narrow for that, a
// tip to drag shows for as long as one of them is out of it.
#pragma once

#include <optional>
#include <span>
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
  // A pin of the choice, which the opening pan frames and the tip watches. It spans `pinHalfWidth` either side of its
  // point.
  struct Pin {
    Ref<SceneObject> object;
    bool paid = false;
  };
  void WatchPins(std::vector<Pin> pins) { pins_ = std::move(pins); }

  // Where a pin spans, in layout units from the map's centre.
  struct Span {
    float left = 0, right = 0;
    bool paid = false;
  };
  // Whether a pin is whole in the view, which reaches `half_view` either side of the screen's centre, with the map
  // moved by `offset`.
  static bool InView(Span pin, float offset, float half_view);
  // Where the map rests, within `limit` of the centre: at the offset nearest `preferred` that shows every pin whole,
  // or where no offset does, at one that shows the most of them, and of those the most free ones.
  static float RestingOffset(std::span<const Span> pins, float half_view, float limit, float preferred);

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
  // Of the watched pins, relative to the map's centre.
  std::vector<Span> PinSpans() const;
  float HalfView() const;
  // Shows the tip while a watched pin is out of view, with an arrow to each side on which one lies.
  void UpdateTip();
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
  float pinHalfWidth_ = 0;                 // layout units
  float viewMargin_ = 16;                  // layout units, kept clear at the screen's sides
  Ref<SceneObject> tip_, tipLeft_, tipRight_;
  std::vector<Pin> pins_;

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
