// One option's button: its text, its price and premium look, and the way back to the story when it is chosen.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "story/runner/dialogue_ui_behaviour.h"

namespace tidemates {

class Animator;
class Button;
class Label;

// What an option costs and how it looks.
struct OptionOffer {
  int price = 0;
  std::string premiumType = {};  // A tier of the price queue, "DEFAULT" or "DUMMY"; empty for a plain option.
  bool isPurchasingTryOutfit = false;
  bool isPremiumFree = false;  // The set offers an outfit as a gift.
  bool showGemsCost = false;   // Even when it is 0.
};

class NarrativeOption : public Component {
 public:
  static void Describe(Schema<NarrativeOption>& schema);

  void Setup(const OptionOffer& offer);
  void SetupCallback(Tessel::SelectOption select_option, Tessel::OptionSet::Option option);
  // What stands before a colon is the player's talk header, and is not shown.
  void SetText(const std::string& text);
  void SetClickable(Action action);
  void DisableClickable();
  void PlayExitAnim(bool selected);

  void SetupDestinationID(std::string id) { destinationId_ = std::move(id); }
  const std::string& DestinationID() const { return destinationId_; }
  const Ref<Button>& GetButton() const { return button_; }
  bool IsPurchasingTryOutfit() const { return isPurchasingTryOutfit_; }
  bool IsClickable() const { return onTap_ != nullptr; }

  Ref<Label> Text;
  std::string PlayerTag = "PLAYER";
  std::string RawText;
  int Price = 0;
  std::string PremiumType;
  Tessel::SelectOption cb_selectOption;
  Tessel::OptionSet::Option cb_optionString;

 private:
  void OnTap();
  void ShowTier();

  Ref<SceneObject> gemGroup_;
  Ref<Label> price_;
  Ref<SceneObject> premium_;
  Ref<SceneObject> premiumCheap_, premiumDefault_, premiumExpensive_, premiumExpensivePlus_, premiumExpensivest_;
  Ref<SceneObject> premiumFree_;
  Ref<SceneObject> shine_;
  Ref<SceneObject> base_;
  Ref<Button> button_;
  Ref<Animator> animator_;

  bool isPurchasingTryOutfit_ = false;
  std::string destinationId_;
  Action onTap_;
};

}  // namespace tidemates
