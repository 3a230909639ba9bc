/*
 * Fills the closet's item list and moves one shared highlight frame between its buttons. Showing a
 * section sorts its offers, creates or refreshes their buttons, then selects one and scrolls to
 * it. Buttons of several sections live side by side in one vector, so the previous section has to
 * be hidden before the next is shown. The selected button calls back into MoveHighlight to fetch
 * the frame.
 */
#include "characters/closet/closet_option_manager.h"

#include <algorithm>

#include "characters/closet/closet_option_button.h"
#include "characters/wardrobe/closet.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/anim/tween.h"
#include "engine/platform/platform.h"
#include "engine/ui/scroll_view.h"

namespace tidemates {

REGISTER_COMPONENT(ClosetOptionManager);

void ClosetOptionManager::Describe(Schema<ClosetOptionManager>& schema) {
  schema.Field("template", &ClosetOptionManager::template_).Required();
  schema.Field("content", &ClosetOptionManager::content_).Required();
  schema.Field("highlight", &ClosetOptionManager::highlight_).Required();
}

void ClosetOptionManager::OnCreated() {
  SetActive(template_, false);
  highlight_->SetActive(false);
  const std::string order = App::LoadBuiltInText("Data/ClosetOrder").value_or("");
  // A text that is missing or does not parse leaves the map empty, and sections then keep the
  // order in which their offers come.
  order_ = TryParseRecord<decltype(order_)>(order).value_or(decltype(order_)());
}

void ClosetOptionManager::OptionsShow(ClosetSection section, std::vector<ClosetOffer> options,
                                      const std::string& option_selected) {
  // Sorting comes before creation because new buttons are made in the order of the offers.
  OrderSection(section, options);
  OptionsCreate(section, options);
  const auto selected = OptionGet(section, option_selected);
  // Without a button for the selected id, the list still shows, but neither the frame nor the
  // scroll position moves.
  if (!selected) {
    Log::Warning("No button found for optionSelected:{}", option_selected);
    return;
  }
  selected->Select();
  if (const auto scroll = content_->GetComponentInParent<ScrollView>()) scroll->ScrollTo(selected->Object());
}

void ClosetOptionManager::OrderSection(ClosetSection section, std::vector<ClosetOffer>& options) {
  // Taking the entry out of the map makes this a one-time step: a later showing finds no entry and
  // leaves the offers as they come.
  if (const auto leading = order_.extract(EnumName(section))) MoveToFront(options, leading.mapped());
}

void ClosetOptionManager::OptionsCreate(ClosetSection section, const std::vector<ClosetOffer>& options) {
  for (const ClosetOffer& option : options) {
    Ref<ClosetOptionButton> button = OptionGet(section, option.id);
    if (button) {
      // A kept button is not configured again, which would repeat its subscriptions; its picture
      // alone may have to follow the worn look.
      button->LoadIcon();
    } else {
      button = CreateButton(section, option);
    }
    button->ShowNewMark(Closet::IsItemNew(section, option.id));
    // An owned item stays listed after its event has ended; the event check matters for unowned
    // ones. Setting the state either way also brings back buttons that OptionsHideCurrent had
    // hidden.
    const bool withdrawn = !App::Game()->ClosetItem_Owned(section, option.id) &&
                           Closet::IsItemInElapsedEvent(Game::ClosetItem_GetDotKey(section, option.id));
    SetActive(button, !withdrawn);
    if (withdrawn && Platform::Current().IsDevelopmentBuild()) {
      Log::Info(" - Hide Elapsed Event Option. Section <color=yellow>{}</color> ID <color=yellow>{}</color>",
                EnumName(section), option.id);
    }
  }
}

Ref<ClosetOptionButton> ClosetOptionManager::CreateButton(ClosetSection section, const ClosetOffer& option) {
  const Ref<ClosetOptionButton> button = Instantiate(template_, content_);
  button->Configure(section, option.id, option.price);
  button->Object()->SetName(button->fullId());
  optionButtons_.push_back(button);
  return button;
}

Ref<ClosetOptionButton> ClosetOptionManager::OptionGet(ClosetSection section, const std::string& option) const {
  // The section is part of the compared name, so an id "3" used in two sections still finds the
  // right button.
  const auto found = std::ranges::find(optionButtons_, ClosetOptionButton::FullId(section, option),
                                       [](const Ref<ClosetOptionButton>& button) { return button->fullId(); });
  return found != optionButtons_.end() ? *found : nullptr;
}

void ClosetOptionManager::OptionsHideCurrent() {
  for (const auto& button : optionButtons_) SetActive(button, false);
}

void ClosetOptionManager::OptionsDeselectCurrent() {
  for (const auto& button : optionButtons_) {
    if (button->Object()->ActiveSelf()) button->Deselect();
  }
}

int ClosetOptionManager::SyncItemPrices(const ClosetShop& shop) {
  int changed = 0;
  for (const auto& button : optionButtons_) changed += button->SyncPrice(shop) ? 1 : 0;
  return changed;
}

void ClosetOptionManager::MoveHighlight(const Ref<SceneObject>& button) {
  highlight_->SetParent(button);
  highlight_->SetAsFirstSibling();
  highlight_->SetActive(true);
  // A quick second selection would otherwise leave the earlier scale tween running against the new
  // one.
  KillTweens(highlight_);
  ScaleTo(highlight_, 1.0f, 0.25s).From(0.85f).WithEase(Ease::OutBack);
}

}  // namespace tidemates
