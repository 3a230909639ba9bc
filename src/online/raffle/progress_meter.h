// A goal's meter: a fill bar with a mark for each tier, and a counter.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class CanvasGroup;
class Image;
class Label;

namespace UI {

class ProgressMeterUI : public Component {
 public:
  static void Describe(Schema<ProgressMeterUI>& schema);

  float Progress() const { return progress_; }
  // Kept within 0 to 1.
  void SetProgress(float progress);
  Routine AnimateFill(float fill_percent, Seconds duration, Action on_done);

  // The world point on the bar's centre line; 0 is its left end and 1 its right.
  Vec2 PhaseToPosition(float phase) const;
  static Rect GetBounds(const SceneObject& rect) { return rect.WorldRect(); }
  static Vec2 BoundsLeft(const Rect& box) { return {box.min.x, box.Center().y}; }
  static Vec2 BoundsRight(const Rect& box) { return {box.max.x, box.Center().y}; }

 private:
  Ref<Image> progressBar_;
  float progress_ = 0;
};

// A mark along a meter.
class ProgressMeterItem : public Component {
 public:
  float Phase() const { return phase_; }
  // Moves the mark there.
  void SetPhase(float phase);
  const Ref<ProgressMeterUI>& Meter() const { return meter_; }
  void SetMeter(const Ref<ProgressMeterUI>& meter) { meter_ = meter; }

 private:
  Ref<ProgressMeterUI> meter_;
  float phase_ = 0;
};

}  // namespace UI

class ProgressBoxUI : public Component {
 public:
  static void Describe(Schema<ProgressBoxUI>& schema);

  const std::vector<Ref<UI::ProgressMeterItem>>& MeterItems() const { return meterItems_; }
  float Progress() const { return meter_->Progress(); }
  void SetProgress(float progress) { meter_->SetProgress(progress); }
  void SetCollected(std::int64_t collected);

  void DestroyMeterItems();
  Ref<UI::ProgressMeterItem> CreateMeterItem(float phase, int threshold);

 private:
  Ref<UI::ProgressMeterUI> meter_;
  Ref<UI::ProgressMeterItem> meterItemTemplate_;
  Ref<SceneObject> meterItemsContainer_;
  Ref<Label> counterLabel_;
  std::vector<Ref<UI::ProgressMeterItem>> meterItems_;
};

// The two looks of a tier's mark: still to reach, and reached.
class RaffleProgressMeterItem : public Component {
 public:
  static void Describe(Schema<RaffleProgressMeterItem>& schema);

  std::string LabelText() const;
  void SetLabelText(const std::string& text);
  const Ref<Image>& IconImage() const { return iconImage_; }

  void SetCollected(bool collected);
  // Turns reached with a punch.
  void Collect();
  void Uncollect();

 private:
  Ref<CanvasGroup> itemGroup_;
  Ref<CanvasGroup> collectedGroup_;
  Ref<Label> counterLabel_;
  Ref<Image> iconImage_;
  Vec2 punch_{0.5f};
  Seconds punchDuration_ = 0.4s;
  int punchVibrato_ = 6;
  float punchElasticity_ = 0.5f;
  Curve punchEase_ = Ease::OutQuad;
  Tween collectTween_;
};

}  // namespace tidemates
