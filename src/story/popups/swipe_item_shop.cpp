/*
 * Keeps one item of a scrolling row selected and eases the row towards it. While a finger is down,
 * Update follows the scroll view and selects the nearest item; on release, OnPressEnded settles on
 * a neighbour or on the current item, and Update then moves the view to scrollPos_. Init must come
 * first, and Stop ends both selection and movement.
 */
#include "story/popups/swipe_item_shop.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

namespace tidemates {
namespace {

constexpr Seconds kChangeTime = 0.1s;
constexpr float kEase = 0.1f;  // of the way to the item, each frame
constexpr float kAtRest = 1e-4f;

void Resize(const InGameItemData& item, float scale) {
  KillTweens(item.Object());
  ScaleTo(item.Object(), scale, kChangeTime);
}

}  // namespace

REGISTER_COMPONENT(InGameItemData);
REGISTER_COMPONENT(SwipeItemShop);

void InGameItemData::Describe(Schema<InGameItemData>& schema) {
  schema.Field("image", &InGameItemData::image).Required();
}

void SwipeItemShop::Describe(Schema<SwipeItemShop>& schema) {
  schema.Field("sensitivity", &SwipeItemShop::sensitivity_);
  schema.Field("scrollView", &SwipeItemShop::scrollView_).Required();
  schema.Field("backColor", &SwipeItemShop::backColor_);
}

void SwipeItemShop::Init(std::vector<Ref<InGameItemData>> items) {
  items_ = std::move(items);
  const int count = static_cast<int>(items_.size());
  // The gap between neighbours in scroll units: five items give 0.25, so the middle one, index 2,
  // sits at 0.5. The lower bound of 1 avoids a division by zero for a single item.
  distance_ = 1.0f / static_cast<float>(std::max(count - 1, 1));
  for (const auto& item : items_) item->image->SetColor(item->index == count / 2 ? Color::White() : backColor_);
  // Must be set before Select, which does nothing until then.
  init_ = true;
  Select(count / 2);
}

void SwipeItemShop::Select(int index, bool held) {
  if (!init_ || index < 0 || index >= std::ssize(items_)) return;
  currentPosition_ = index;
  // Under a finger, scrollPos_ follows the view in Update; setting it here would distort the swipe
  // measured on release.
  if (!held) scrollPos_ = PositionOf(index);
  onSelected.Raise(index);
  for (const auto& item : items_) {
    Resize(*item, item->index == index ? 1 : 0.8f);
    KillTweens(item->image);
    ColorTo(item->image, item->index == index ? Color::White() : backColor_, kChangeTime);
  }
}

void SwipeItemShop::Stop() {
  init_ = false;
  scrollView_->SetNormalizedPosition(Axis::Horizontal, PositionOf(currentPosition_));
  scrollView_->SetScrolls(Axis::Horizontal, false);
  for (const auto& item : items_) Resize(*item, item->index == currentPosition_ ? 1.15f : 0);
}

void SwipeItemShop::Update() {
  if (!init_ || items_.size() < 2) return;
  // The first update jumps straight to the selected item instead of easing there from wherever the
  // view began.
  if (!std::exchange(placed_, true)) return scrollView_->SetNormalizedPosition(Axis::Horizontal, scrollPos_);

  const float shown = scrollView_->NormalizedPosition().x;
  if (held_) {
    scrollPos_ = shown;
    // With a gap of 0.25, a position of 0.4 is 1.6 items along and picks item 2. A view pulled
    // past an end can give an index outside the row, which Select ignores.
    const int nearest = static_cast<int>(std::lround(shown / distance_));
    if (nearest != currentPosition_) Select(nearest, true);
  } else if (std::abs(shown - scrollPos_) > kAtRest) {
    scrollView_->SetNormalizedPosition(Axis::Horizontal, std::lerp(shown, scrollPos_, kEase));
  }
}

bool SwipeItemShop::OnPressBegan(const PointerEvent&) {
  held_ = true;
  lastPosition_ = currentPosition_;
  return false;
}

void SwipeItemShop::OnPressEnded(const PointerEvent& event) {
  held_ = false;
  const float swiped = (scrollPos_ - PositionOf(lastPosition_)) / distance_;  // in items
  // A short swipe moves on by one item even when the nearest is still the old one. With five items
  // and a sensitivity of 10, going from 0.5 to 0.55 is 0.2 items, above the 0.1 needed, so item 3
  // follows item 2. From one whole item on, the nearest item stands.
  const bool flick = event.dragging && std::abs(swiped) > 1 / sensitivity_ && std::abs(swiped) < 1;
  const int last = std::max(static_cast<int>(items_.size()) - 1, 0);
  Select(flick ? std::clamp(lastPosition_ + (swiped > 0 ? 1 : -1), 0, last) : currentPosition_);
}

}  // namespace tidemates
