// The prize wheel. A turn is used up and saved as it starts; its prize is granted when the reveal closes.
#pragma once

#include <vector>

#include "core/popups/popup.h"
#include "economy/items/game_item.h"
#include "engine/anim/tween.h"

namespace tidemates {

class Animator;
class Button;
class Image;
class Label;
class Shadow;

class PopupSpinWheel : public Popup {
 public:
  // True when the player closed the wheel, false when it ran out of turns. Emptied when a wheel is destroyed.
  static inline Event<bool> OnClose;

  static void Describe(Schema<PopupSpinWheel>& schema);

  // Needs the profile that `SpinWheel::IsAvailable` chooses.
  static void Show();
  // Reveals and grants a prize whose turn was saved but whose reveal did not end, as after a kill; false when none is
  // owed or a wheel is open.
  static bool PayOwedPrize();

  void ShowPopup() override;
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"spin", "close"}; }

 private:
  void OnDestroyed() override { OnClose.Clear(); }

  void SpinBtClick();
  void OnRewardedFailToDisplay();
  void OnRewardedDismiss();
  void OnRewardedViewed();

  void Spin();
  void RecordTurn(std::string_view prize) const;
  // The state that stops on a segment of that prize. Sets `animIndex_`.
  std::string PrizeToAnim(std::string_view prize);
  void Grant(const std::vector<GameItem>& items);
  static void GrantPrize(const std::vector<GameItem>& items);
  void Close(bool more_spins);

  void SetSpinButtonEnabled(bool anim_bubble);
  void SetSpinButtonDisabled();

  Ref<Animator> spinner_;
  // The clips of the states "shot1" to "shot8", one for each segment.
  ClipList spins_;
  // Rests at x = 0.
  Ref<SceneObject> presenter_;
  Ref<SceneObject> bubble_;
  Ref<SceneObject> spin_;
  Ref<Button> spinBt_;
  Ref<Label> spinTx_;
  Ref<Image> spinBtBg_;
  Ref<Shadow> spinBtShadow_;
  Ref<SceneObject> spinAdIcon_;
  Color bgEnabledColor_;
  Color bgDisabledColor_;
  Color shadowEnabledColor_;
  Color shadowDisabledColor_;

  std::vector<int> probabilities_;
  bool freeSpin_ = false;
  // From the tap until the prize is granted or the ad has come to nothing; the buttons are ignored meanwhile.
  bool callingAd_ = false;
  int animIndex_ = 0;
  Tween entrance_;
};

}  // namespace tidemates
