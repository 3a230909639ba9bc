// The competition's floating icon in the home and the story, and the countdown to its end.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Animator;
class Button;
class CanvasGroup;
class CountdownLabel;
struct HomeTabChanged;

namespace UI {

// Its label runs only while it is enabled.
class RaffleCountdownController : public Component {
 public:
  static void Describe(Schema<RaffleCountdownController>& schema);

  const Ref<CountdownLabel>& Label() const { return countdownLabel_; }

 private:
  void OnEnabled() override;
  void OnDisabled() override;
  void Tick();

  Ref<CountdownLabel> countdownLabel_;
  RoutineHandle tick_;
};

class RaffleCampaignIcon : public Component {
 public:
  static void Describe(Schema<RaffleCampaignIcon>& schema);

  static bool IsEventRunning();
  // In the story, and on the home's "home" and "season" tabs.
  static bool ShouldShow();

  // Runs the countdown once the player has seen the popup.
  void Decorate();
  void OnPressed();
  void RefreshUI() { ToggleVisible(debug_ || (IsEventRunning() && ShouldShow())); }
  void ToggleVisible(bool visible);
  void AnimateDeposit();

 private:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnHomeTabChanged(const HomeTabChanged&) { RefreshUI(); }

  // Shows the icon always.
  bool debug_ = false;
  Ref<CanvasGroup> canvasGroup_;
  Ref<Button> button_;
  Ref<Animator> animator_;
  Ref<RaffleCountdownController> countdown_;
  RoutineHandle tick_;
};

}  // namespace UI
}  // namespace tidemates
