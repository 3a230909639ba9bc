// Keeping a screen's controls clear of a notch and of the system's bars.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// In pixels.
Vec2 ScreenSize();
// The part of the screen that nothing hides, in pixels from the bottom-left corner.
Rect ScreenSafeArea();

// Anchors its object to the safe area. The parent has to fill the screen.
class SafeArea final : public Component {
 public:
  static void Describe(Schema<SafeArea>& schema);

 private:
  void OnEnabled() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

  // An edge that is turned off stays at the edge of the screen.
  bool top_ = true;
  bool bottom_ = true;
};

}  // namespace tidemates
