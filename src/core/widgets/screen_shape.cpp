/*
 * Adapts layouts to the screen. SafeAreaPadding anchors its object again whenever the safe area
 * changes, while the other widgets act only when the app reports the aspect ratio they are set up
 * for. Of those, one hides objects on enabling, one waits to be called, and one places its object
 * at start and optionally every frame.
 */
#include "core/widgets/screen_shape.h"

#include "core/util/routine_extensions.h"
#include "engine/ui/safe_area.h"

namespace tidemates {

REGISTER_COMPONENT(SafeAreaPadding);
REGISTER_COMPONENT(AspectRatioHide);
REGISTER_COMPONENT(AspectRatioSelector);
REGISTER_COMPONENT(RectUtil);

// While the component is enabled, FixedUpdate compares against the real safe area, so a different
// rectangle given here lasts only until the next fixed step.
void SafeAreaPadding::Refresh(float x, float y, float width, float height) { Apply({{x, y}, {x + width, y + height}}); }

void SafeAreaPadding::OnEnabled() {
  RoutineExtensions::DoOnEndOfFrame(this, [this] { Apply(ScreenSafeArea()); });
}

void SafeAreaPadding::FixedUpdate() {
  if (const Rect area = ScreenSafeArea(); area != safeArea_) Apply(area);
}

void SafeAreaPadding::Apply(const Rect& area) {
  constexpr float kTallBar = 50;
  // Stored before the check below, so a rejected area is not tried again at every fixed step.
  safeArea_ = area;
  // The lift goes on both edges, so the height is unchanged. A bottom bar of 80 pixels lifts by
  // 20, and on a screen 2000 high the lower anchor is 100 / 2000 = 0.05.
  const Vec2 lift(0, area.min.y > kTallBar ? area.min.y * 0.25f : 0);
  const Vec2 low = (area.min + lift) / ScreenSize();
  const Vec2 high = (area.max + lift) / ScreenSize();
  if (low.x >= 0 && low.y >= 0 && high.x >= 0 && high.y >= 0) Object()->SetAnchors(low, high);
}

void AspectRatioHide::Describe(Schema<AspectRatioHide>& schema) {
  schema.Field("aspectRatio", &AspectRatioHide::aspectRatio_);
  schema.Field("hideList", &AspectRatioHide::hideList_);
}

void AspectRatioHide::OnEnabled() {
  if (App::getAspectRatio() != aspectRatio_) return;
  for (const auto& object : hideList_) SetActive(object, false);
}

void AspectRatioSelector::Describe(Schema<AspectRatioSelector>& schema) {
  schema.Field("aspectRatio", &AspectRatioSelector::aspectRatio_);
  schema.Field("dst", &AspectRatioSelector::dst_);
  schema.Field("src", &AspectRatioSelector::src_);
  schema.Field("includeScale", &AspectRatioSelector::includeScale_);
  schema.Method("Apply", &AspectRatioSelector::Apply);
}

void AspectRatioSelector::Apply() {
  if (App::getAspectRatio() != aspectRatio_ || !dst_ || !src_) return;
  // Anchors are not copied, so equal numbers mean an equal place only when both objects are
  // anchored alike.
  dst_->SetAnchoredPosition(src_->AnchoredPosition());
  dst_->SetSizeDelta(src_->SizeDelta());
  if (includeScale_) dst_->SetScale(src_->Scale());
}

void RectUtil::Describe(Schema<RectUtil>& schema) {
  schema.Field("aspectRatio", &RectUtil::aspectRatio_);
  schema.Field("src", &RectUtil::src_).Required();
  schema.Field("runInUpdate", &RectUtil::runInUpdate_);
  schema.Field("offsetY", &RectUtil::offsetY_);
}

void RectUtil::OnStarted() {
  // Logged at start only; LateUpdate drops the result, which keeps the log from filling up every
  // frame.
  if (Place()) Log::Info("Fix Cover Transform position in Aspect Ratio {} to {}", EnumName(aspectRatio_), offsetY_);
}

void RectUtil::LateUpdate() {
  if (runInUpdate_) Place();
}

bool RectUtil::Place() {
  if (App::getAspectRatio() != aspectRatio_) return false;
  src_->SetLocalPosition({0, offsetY_});
  return true;
}

}  // namespace tidemates
