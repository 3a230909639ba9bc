// The tabs of the competition's popup, and the choice of its promotion text.
#pragma once

#include "core/app/signals.h"
#include "engine/scene/component.h"

namespace tidemates {

class SlidePanel;
class UIContentCard;
class UITabContent;
namespace UI {
class RaffleRegisterScreenController;
}

class RaffleUI : public Component {
 public:
  using Tabs = RaffleTab;

  static void Describe(Schema<RaffleUI>& schema);

  Tabs Tab() const { return currentTab_; }
  // The tab on display is deselected and selected again.
  void SelectTab(Tabs tab);
  const Ref<UI::RaffleRegisterScreenController>& RegisterUI() const { return registerScreen_; }

  Event<Tabs> TabChanged;

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  Ref<UITabContent> ContentOf(Tabs tab) const;

  Ref<UITabContent> promoTab_;
  Ref<UITabContent> signUpTab_;
  Ref<UITabContent> progressTab_;
  Ref<UI::RaffleRegisterScreenController> registerScreen_;
  Ref<SlidePanel> transitionOverlay_;
  Tabs currentTab_ = Tabs::None;
};

// The first text greets a newcomer; the second is for a player who has tokens or has signed up.
class RafflePromoCardSelector : public Component {
 public:
  static void Describe(Schema<RafflePromoCardSelector>& schema);

  void Select();

 private:
  void OnEnabled() override;
  void OnDisabled() override;

  Ref<UIContentCard> variantA_;
  Ref<UIContentCard> variantb_;
  Ref<UITabContent> tab_;
};

}  // namespace tidemates
