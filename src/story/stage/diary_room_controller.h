// The player's close-up in the diary room. It lies on the player's speaker slot.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Canvas;

class DiaryRoomController : public Component {
 public:
  static constexpr Vec2 kCloseUpScale{0.85f, 0.85f};

  // While the close-up is applied. It outlasts the story scene.
  static inline bool isZoomInTriggerd = false;

  static void Describe(Schema<DiaryRoomController>& schema);
  // Of the avatar's root; it depends on the shape of the screen.
  static Vec2 CloseUpPosition();

  void OnZoomInPlayer(bool zoom_in);
  void ShowCloseUpText();

 private:
  void OnCreated() override;
  void Restore();

  Ref<SceneObject> avatarRoot_;
  Ref<SceneObject> zoomInTextComponent_, zoomOutTextComponent_;
  Ref<SceneObject> textRoot_;
  Ref<Canvas> optionCanvas_;

  Vec2 zoomOutPosition_{}, zoomOutScale_{}, zoomOutTextPosition_{};
  int layerOrder_ = 0;
  bool zoomedIn_ = false;
};

}  // namespace tidemates
