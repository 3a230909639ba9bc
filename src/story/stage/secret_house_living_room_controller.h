// The room whose television shows two of the cast. It lies on the player's speaker slot.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class NarrativeCanvas;

class SecretHouseLivingRoomController : public Component {
 public:
  // While the layout is applied. It outlasts the story scene.
  static inline bool isSecretRoomZoomInTriggerd = false;

  static void Describe(Schema<SecretHouseLivingRoomController>& schema);

  void OnZoomInPlayer(bool zoom_in);
  // Lowers the television towards the narrator's box, or raises it for anyone else who speaks.
  void ChangeLayout();

 private:
  void OnCreated() override;

  std::vector<Ref<SceneObject>> narratorDot_;

  Ref<NarrativeCanvas> canvas_;
  Vec2 narratorPosition_{};
  std::vector<Vec2> outGroupInitialPositions_;
  std::optional<float> wallTarget_;
};

}  // namespace tidemates
