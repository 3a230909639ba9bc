// The reward for an episode: one gem for each of its entertainment points.
#pragma once

#include <string>

#include "core/popups/popup.h"

namespace tidemates {

class Animator;
class Label;

class PopupEpisodeRewards : public Popup {
 public:
  static void Describe(Schema<PopupEpisodeRewards>& schema);

  static void Show(int et_points, Action on_close);
  // "1st", "12th", "22nd"; below 1 the number alone.
  static std::string GetOrdinal(int number);

  void Initialize(int count);
  void UpdateFill() { UpdateLayerFillsBasedOnPoints(rewardGems_, false); }
  void UpdateLayerFillsBasedOnPoints(int points, bool with_animation);
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"claim", "close"}; }

 private:
  void Claim();

  Ref<Label> gemsCountText_;
  Ref<Label> completedEpisodeTxt_;
  Ref<Animator> eyeAnimation_;

  Action onClose_;
  int rewardGems_ = 0;
  // Claimed or closed. The back key still reaches the popup while the reveal shows.
  bool answered_ = false;
};

}  // namespace tidemates
