// The drawn figure of a cast member or of the player.
#pragma once

#include <string>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/scene/component.h"
#include "engine/scene/templates.h"

namespace tidemates {

// Incomplete: draws nobody.
class AvatarTidemate : public Component {
 public:
  static Ref<AvatarTidemate> InstanceTemplate(const std::string& /*book_key*/, const std::string& key,
                                              const Ref<SceneObject>& parent, bool /*initialize*/) {
    return SceneObject::Create(key, parent)->AddComponent<AvatarTidemate>();
  }

  void InitWithDress(const std::string& /*book_key*/, const std::string& /*key*/, AvatarDress dress) {
    SetDress(dress);
  }
  void RefreshSkin(bool /*reset_animation*/) {}
  void SetDress(AvatarDress dress) { playingDress = dress; }
  void SetExpression(AvatarExpresion expression) { playingAnim = expression; }
  void SetRenderOrder(int /*order*/) {}
  void OnLineUpdate(bool /*is_me*/, bool /*is_narrator*/) {}

  AvatarDress playingDress = AvatarDress::SWIMWEAR;
  AvatarExpresion playingAnim = AvatarExpresion::IDLE;
};

}  // namespace tidemates
