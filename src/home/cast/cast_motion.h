// The motions that the cast page and the gallery share.
#pragma once

#include "engine/anim/tween.h"

namespace tidemates::CastMotion {

inline constexpr Seconds kPress = 0.15s;
// Between one card and the next.
inline constexpr Seconds kStagger = 0.05s;

inline void PopIn(const Ref<SceneObject>& card, Seconds delay) {
  ScaleTo(card, 1.0f, 0.25s).From(0.0f).WithDelay(delay).WithEase(Ease::OutExpo);
}

inline void Press(const Ref<SceneObject>& card) { PunchScale(card, -0.125f, kPress).WithEase(Ease::OutExpo); }

inline void Refresh(const Ref<SceneObject>& notes) {
  KillTweens(notes);
  notes->SetScale(1);
  PunchScale(notes, -0.0625f, 0.25s).WithEase(Ease::InOutExpo);
}

}  // namespace tidemates::CastMotion
