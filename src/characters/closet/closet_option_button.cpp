/*
 * Keeps one item's entry in the closet list: picture, price, lock and new mark. Configure stores
 * the section, id and price that the other methods read, so it has to run first. A tap is passed
 * up to the enclosing DressingScreen, whose FinishTryOn selects the button of the item tried on.
 * Later changes arrive through Closet::OnUnlock and SyncPrice.
 */
#include "characters/closet/closet_option_button.h"

#include "characters/closet/closet_option_manager.h"
#include "characters/closet/dressing_screen.h"
#include "characters/wardrobe/closet.h"
#include "characters/wardrobe/closet_shop.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "home/catalogue/book_paths.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

REGISTER_COMPONENT(ClosetOptionButton);

void ClosetOptionButton::Describe(Schema<ClosetOptionButton>& schema) {
  schema.Field("myButton", &ClosetOptionButton::myButton_).Required();
  schema.Field("background", &ClosetOptionButton::background_).Required();
  schema.Field("foreground", &ClosetOptionButton::foreground_).Required();
  schema.Field("cost", &ClosetOptionButton::cost_).Required();
  schema.Field("priceTx", &ClosetOptionButton::priceTx_).Required();
  schema.Field("m_new", &ClosetOptionButton::new_).Required();
  schema.Field("m_locked", &ClosetOptionButton::locked_).Required();
  schema.Field("m_event", &ClosetOptionButton::event_).Required();
  schema.Field("showDebug", &ClosetOptionButton::showDebug_);
  schema.Field("debugRoot", &ClosetOptionButton::debugRoot_);
  schema.Field("debugTx", &ClosetOptionButton::debugTx_);
}

void ClosetOptionButton::Configure(ClosetSection section, const std::string& resource_id, int price) {
  optionSection_ = section;
  id_ = resource_id;
  price_ = price;
  LoadIcon();
  SetActive(debugRoot_, showDebug_);
  if (debugTx_) debugTx_->SetText(id_);
  myButton_->onClick.Subscribe(this, &ClosetOptionButton::OnTap);

  const bool locked = App::Game()->ClosetItem_Locked(section, id_);
  ShowLock(locked);
  // An item that starts unlocked has nothing to wait for; a locked one listens until its own key
  // arrives.
  if (locked) Closet::OnUnlock.Subscribe(this, &ClosetOptionButton::OnItemUnlock);
  priceTx_->SetText(Core::Util::NumberToString(price));
  event_->SetActive(Closet::IsClosetEventItem(section, id_).has_value());
}

// Tries the picture for the worn body, then for a skin the one for the worn hair, and last the
// plain one. The worn look is read on each call, so a kept button needs another call after body or
// hair has changed.
void ClosetOptionButton::LoadIcon() {
  const std::string key = Game::ClosetItem_GetDotKey(optionSection_, id_);
  const std::string folder = BookResource(App::Book(), "Closet/");
  const std::string name(WithoutPrefix(key, "."));
  const std::string path = folder + name;
  // An item that is cut differently for the worn body has a picture of its own.
  Sprite icon =
      ResourcesEx::LoadSprite(fmt::format("{}Body{}/{}", folder, App::Game()->GetCloset(ClosetSection::body), name));
  // A skin is shown with the hair that the player wears.
  if (!icon && optionSection_ == ClosetSection::skin) {
    icon =
        ResourcesEx::LoadSprite(fmt::format("{}Hair{}/{}", folder, App::Game()->GetCloset(ClosetSection::hair), name));
  }
  if (!icon) icon = ResourcesEx::LoadSprite(path);
  if (!icon) Log::Warning("<color=orange>Not found icon:</color> {}", path);
  foreground_->SetSprite(icon);
  foreground_->SetColor(GetColor());
  SetActive(foreground_, bool(icon));
  if (optionSection_ == ClosetSection::iris || optionSection_ == ClosetSection::lipstick) SetActive(background_, false);
}

void ClosetOptionButton::ShowLock(bool locked) {
  locked_->SetActive(locked);
  // With a price of 30, a locked item shows the lock alone; ShowLock(false) then brings the price
  // out. A price of 0 stays hidden either way.
  cost_->SetActive(!locked && price_ > 0);
}

void ClosetOptionButton::OnTap() {
  GetComponentInParent<DressingScreen>()->OptionSelect(optionSection_, id_, price_, false, false);
  AudioManager::Play("Ui_Tap_Basic");
}

void ClosetOptionButton::Select() {
  GetComponentInParent<ClosetOptionManager>()->MoveHighlight(Object());
  Closet::UnlockedRemove(optionSection_, id_);
  // The visible mark also tells whether the item was still unseen, so it is read before
  // ShowNewMark clears it.
  if (new_->ActiveSelf()) Closet::MarkItemAsSeen(optionSection_, id_);
  ShowNewMark(false);
  // All option buttons share the counter: the first Select reads 0 and sends nothing, the second
  // reads 1 and sends the step.
  if (ftue_++ > 0) Analytics::Send_FTUE(FTUE_Steps::STEP_009_CHANGE_SECTION);
}

void ClosetOptionButton::ShowNewMark(bool visible) { new_->SetActive(visible); }

bool ClosetOptionButton::SyncPrice(const ClosetShop& shop) {
  const int current = shop.CurrentPrice(optionSection_, id_);
  if (current == price_) return false;
  // With price_ at 30 and a current price of 0, OptionBuyed stores 0, so the next call finds no
  // difference and returns false.
  if (current == 0) OptionBuyed();
  return true;
}

void ClosetOptionButton::OptionBuyed() {
  price_ = 0;
  cost_->SetActive(false);
}

void ClosetOptionButton::OnItemUnlock(const std::string& item_key) {
  // The event names whichever item was unlocked, so the buttons of other items leave here.
  if (item_key != Game::ClosetItem_GetDotKey(optionSection_, id_)) return;
  ShowNewMark(true);
  ShowLock(false);
  Closet::OnUnlock.Unsubscribe(this);
}

}  // namespace tidemates
