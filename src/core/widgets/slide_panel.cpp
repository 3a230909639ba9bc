/*
 * Moves one panel between two anchored positions with a tween. Both slides share `currentTween_`,
 * and `slideIn` changes when a slide begins rather than when it ends, so `TogglePanel` turns a
 * running slide round.
 */
#include "core/widgets/slide_panel.h"

namespace tidemates {

REGISTER_COMPONENT(SlidePanel);

void SlidePanel::Describe(Schema<SlidePanel>& schema) {
  schema.Field("panel", &SlidePanel::panel_).Required();
  schema.Field("slideIn", &SlidePanel::slideIn);
  schema.Field("easeIn", &SlidePanel::easeIn_);
  schema.Field("easeOut", &SlidePanel::easeOut_);
  schema.Field("durationIn", &SlidePanel::durationIn_);
  schema.Field("durationOut", &SlidePanel::durationOut_);
  schema.Field("startPosition", &SlidePanel::startPosition_);
  schema.Field("endPosition", &SlidePanel::endPosition_);
  schema.Method("SlideIn", &SlidePanel::SlideIn);
  schema.Method("SlideOut", &SlidePanel::SlideOut);
  schema.Method("TogglePanel", &SlidePanel::TogglePanel);
}

// Takes the place straight from `slideIn` without a tween, so a panel set up as in starts at
// `endPosition_`.
void SlidePanel::OnStarted() { panel_->SetAnchoredPosition(slideIn ? endPosition_ : startPosition_); }

void SlidePanel::SlideIn() {
  // Left running, the earlier tween would go on moving the same panel against the new one.
  currentTween_.Kill();
  currentTween_ = MoveTo(panel_, endPosition_, durationIn_).From(startPosition_).WithEase(easeIn_);
  slideIn = true;
}

void SlidePanel::SlideOut() {
  currentTween_.Kill();
  currentTween_ = MoveTo(panel_, startPosition_, durationOut_).From(endPosition_).WithEase(easeOut_);
  slideIn = false;
}

}  // namespace tidemates
