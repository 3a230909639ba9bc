// A dot with the number of things that wait to be claimed.
#pragma once

#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class Label;

// `myMobile` is the sum of those after it.
enum class BadgeType { unknown = 0, myMobile = 1, quest_daily = 2, quest_general = 3, news = 4, inbox = 5 };
ENUM_NAMES(BadgeType, unknown, myMobile, quest_daily, quest_general, news, inbox)

class badgeManager : public Component {
 public:
  static void Describe(Schema<badgeManager>& schema);

  // What cannot be counted is 0.
  static int Get(BadgeType type);

  void Refresh(bool do_animation) { Refresh(do_animation, Get(badge_), currentValue_); }
  // Only a rise is animated.
  void Refresh(bool do_animation, int new_value, int old_value);
  void OnFirebaseInboxReceived(bool) { Refresh(true); }

 private:
  void OnEnabled() override;
  void OnDisabled() override;
  void Celebrate();

  BadgeType badge_ = BadgeType::unknown;
  Ref<SceneObject> root_;
  Ref<Label> counterTx_;
  Ref<SceneObject> particleTemplate_;
  int currentValue_ = 0;
  Tween punch_;
};

}  // namespace tidemates
