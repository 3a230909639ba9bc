/*
 * Moves tiles into place and keeps a label's remaining time up to date.
 */
#include "economy/store/store_motion.h"

#include "core/time/network_time.h"
#include "engine/anim/tween.h"
#include "engine/ui/label.h"

namespace tidemates {

void SlideIn(const Ref<SceneObject>& root, Seconds delay, Ease ease) {
  MoveXTo(root, 0, 0.25s).From(700.0f).WithDelay(delay).WithEase(ease).InRealTime();
}

Routine CountDownTo(Ref<Label> label, std::int64_t end) {
  std::string text;
  // The condition also writes `text`, so each pass shows a fresh value. If `end` has passed, the
  // label is left untouched.
  while (NetworkTime::SecondsTo(end, &text, /*include_hours=*/true, /*short_string_to_day=*/true, false) > 0) {
    label->SetText(text);
    co_await Wait(1s);
  }
}

}  // namespace tidemates
