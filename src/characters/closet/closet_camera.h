// Frames the avatar in this object's rectangle, close on the face or on the whole figure. It is an orthographic view
// made of UI: it moves and scales `subject`, so the figure fits between a screen's bars whatever the device's shape.
#pragma once

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/anim/ease.h"
#include "engine/scene/component.h"

namespace tidemates {

class ClipPlayer;

class ClosetCamera : public Component {
 public:
  static void Describe(Schema<ClosetCamera>& schema);

  static bool isCloseViewSection(ClosetSection section);
  void SectionSelected(ClosetSection section);
  bool ZoomedIn() const { return zoomedIn_; }
  // A zoom can be turned round at any moment, so nothing has to wait for one.
  bool IsInTransition() const { return false; }

 private:
  void OnCreated() override;
  void LateUpdate() override;

  // A child, anchored to the middle.
  Ref<SceneObject> subject_;
  // Holds "NavigationClosetZoom" on the closet and "CharacterCreationZoom" in creation.
  Ref<ClipPlayer> myAnimation_;
  bool isCloset_ = true;
  Seconds easeTime_ = 1s;
  Ease easeMode_ = Ease::Linear;
  // Half the height of the view and its middle, in the subject's units.
  float zoomInValue_ = 5;
  Vec2 zoomInPos_{0, 0};
  float zoomOutValue_ = 2.2f;
  Vec2 zoomOutPos_{-0.55f, 2.1f};

  bool zoomedIn_ = false;
  float size_ = 1;
  Vec2 position_;
};

}  // namespace tidemates
