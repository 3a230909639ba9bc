/*
 * Carries out the steps of trying on clothes that its derived screens share. Wear stores the item
 * and dresses the avatar, and FinishTryOn then updates cart, list and drawing. The shop's prices
 * decide what counts as paid: zero means nothing is owed. From them the screen remembers, by
 * section, what AvatarReset has to put back. LoadAvatar must have succeeded before an avatar can
 * be redrawn.
 */
#include "characters/closet/dressing_screen.h"

#include "characters/avatars/avatar_player.h"
#include "characters/closet/closet_camera.h"
#include "characters/closet/closet_option_button.h"
#include "characters/closet/closet_option_manager.h"
#include "characters/closet/closet_section_manager.h"
#include "characters/wardrobe/closet_shop.h"
#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "engine/platform/input.h"
#include "home/catalogue/book_paths.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

void DressingScreen::Describe(Schema<DressingScreen>& schema) {
  schema.Field("avatarRoot", &DressingScreen::avatarRoot).Required();
  schema.Field("sectionManager", &DressingScreen::sectionManager).Required();
  schema.Field("optionManager", &DressingScreen::optionManager).Required();
  schema.Field("closetCamera", &DressingScreen::closetCamera).Required();
  schema.Field("closetShop", &DressingScreen::closetShop).Required();
}

Ref<SceneObject> DressingScreen::FindTemplate(const std::string& book_key, const std::string& book_entry,
                                              const std::string& kind) {
  const std::string path = BookResource(book_key, "Prefabs/") + book_entry;
  Ref<SceneObject> custom = ResourcesEx::LoadTemplate(path);
  if (!custom) return ResourcesEx::LoadTemplate("Prefabs/" + kind);
  Log::Info("Instantiated Custom {} Prefab at <color=white>{}</color>", kind, path);
  return custom;
}

bool DressingScreen::BackKeyIsFree() {
  const auto popups = PopupManager::Instance();
  // An open popup keeps the key for itself; with no popup manager there is nothing to wait for.
  return Input::KeyPressed(Key::Back) && !(popups && popups->IsShowingPopups());
}

bool DressingScreen::LoadAvatar(AvatarDress dress) {
  // The previous avatar goes before its replacement is made, so a failed load leaves the screen
  // without the old one.
  if (avatarPlayer) Destroy(avatarPlayer->Object());
  avatarPlayer = AvatarTidemate::InstanceTemplate(bookKey, "player", avatarRoot, false).As<AvatarPlayer>();
  if (!avatarPlayer) return false;
  avatarPlayer->bookKey = bookKey;
  const PlayerSetup setup = avatarPlayer->LoadFromConfig(dress);
  avatarConfigs = setup.avatarConfigs;
  skinConfig = setup.skinConfig;
  return skinConfig != nullptr;
}

void DressingScreen::FocusOn(ClosetSection section) {
  Log::Info("<b>== SECTION <color=orange>{}.{}</color></b> ==", bookKey, EnumName(section));
  closetCamera->SectionSelected(section);
}

void DressingScreen::Wear(ClosetSection section, const std::string& item) {
  // The worn item is read before SetCloset overwrites it.
  const std::string worn = Worn(section);
  // Remembers the worn item only when going from a paid one to an unpaid one. Wearing A at 0 and
  // trying B at 50 stores A; trying C at 30 next leaves A in place, because B still has a price.
  if (closetShop->CurrentPrice(section, item) > 0 && closetShop->CurrentPrice(section, worn) == 0) {
    itemLastOwned[section] = worn;
  }
  App::Game()->SetCloset(section, item);
  // A fault of the drawing must not keep the item out of the cart.
  Guarded("dressing the avatar", [&] { SyncAvatar(section); });
}

void DressingScreen::FinishTryOn(ClosetSection section, const std::string& item) {
  closetShop->CartAdd(section, item);
  optionManager->OptionsDeselectCurrent();
  // The item may have no button in the list, in which case the cart and the avatar are still
  // updated.
  if (const auto button = optionManager->OptionGet(section, item)) button->Select();
  Guarded("redrawing the avatar", [&] { avatarPlayer->RefreshSkin(false); });
}

// The arguments are not needed, since SyncItemPrices compares the price of every button made so
// far.
void DressingScreen::ItemBuyed(ClosetSection, const std::string&) { optionManager->SyncItemPrices(*closetShop); }

void DressingScreen::AvatarReset(ClosetSection section) {
  const auto owned = itemLastOwned.find(section);
  // A section that has had no unpaid item over a paid one has nothing to go back to and keeps what
  // it wears.
  if (owned == itemLastOwned.end()) return;
  App::Game()->SetCloset(section, owned->second);
  SyncAvatar(section);
  avatarPlayer->RefreshSkin(true);
}

bool DressingScreen::CartHasItems() const { return closetShop->CartItemNumber() > 0; }

void DressingScreen::CheckOut(Action on_checkout, Action on_checkout_cancel) {
  closetShop->Checkout(std::move(on_checkout), std::move(on_checkout_cancel));
}

void DressingScreen::EmptyCart() { closetShop->EmptyCart(); }

}  // namespace tidemates
