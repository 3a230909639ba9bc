// What the closet and character creation share: the player's avatar, a bar of sections, a list of items and a cart.
// The widgets report their taps to the screen that encloses them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/scene/component.h"

namespace tidemates {

class AvatarPlayer;
class ClosetCamera;
class ClosetOptionManager;
class ClosetSectionManager;
class ClosetShop;
struct AvatarConfig;
struct SkinConfig;

// Hands a screen's object back to its opener. It is empty when the screen could not open or is gone already.
using ScreenReturn = std::function<void(Ref<SceneObject>)>;

class DressingScreen : public Component {
 public:
  static void Describe(Schema<DressingScreen>& schema);

  // Lists the section's items.
  virtual void SectionSelect(ClosetSection section, bool force_refresh) = 0;
  // Tries an item on: it is stored as worn before it is paid for. `price` is only logged.
  virtual void OptionSelect(ClosetSection section, const std::string& new_selected, int price, bool force_refresh,
                            bool click_sound) = 0;

  // For the cart: a purchase was made, or the section's unpaid item has to come off.
  void ItemBuyed(ClosetSection section, const std::string& item);
  void AvatarReset(ClosetSection section);

  bool CartHasItems() const;
  void CheckOut(Action on_checkout, Action on_checkout_cancel);
  void EmptyCart();

 protected:
  // The book's own "Prefabs/" + `book_entry`, else the built-in "Prefabs/" + `kind`; empty without either.
  static Ref<SceneObject> FindTemplate(const std::string& book_key, const std::string& book_entry,
                                       const std::string& kind);
  static bool BackKeyIsFree();

  // Replaces the avatar by one that wears the saved look. False when the book has none.
  bool LoadAvatar(AvatarDress dress);
  // Logs the section and turns the camera to it.
  void FocusOn(ClosetSection section);
  // Stores the item as worn, remembering what to go back to if it is not paid for, and shows it on the avatar.
  void Wear(ClosetSection section, const std::string& item);
  // Marks the worn item in the list, redraws the avatar and puts the item into the cart.
  void FinishTryOn(ClosetSection section, const std::string& item);
  // Tells the avatar what the section now wears.
  virtual void SyncAvatar(ClosetSection section) = 0;

  Ref<SceneObject> avatarRoot;
  Ref<ClosetSectionManager> sectionManager;
  Ref<ClosetOptionManager> optionManager;
  Ref<ClosetCamera> closetCamera;
  Ref<ClosetShop> closetShop;

  std::string bookKey;
  Ref<AvatarPlayer> avatarPlayer;
  // Both are null until an avatar has loaded.
  std::shared_ptr<const AvatarConfig> avatarConfigs;
  const SkinConfig* skinConfig = nullptr;
  // What each section goes back to when its unpaid item comes off.
  std::map<ClosetSection, std::string> itemLastOwned;
};

}  // namespace tidemates
