// One item in the list: its picture, its price, and its marks for new, quest-locked and timed items.
#pragma once

#include <string>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

class Button;
class ClosetShop;
class Image;
class Label;

class ClosetOptionButton : public Component {
 public:
  // The picture can depend on what else is worn (the body's cut, the hair over a skin): called again as the list shows.
  void LoadIcon();
  static void Describe(Schema<ClosetOptionButton>& schema);

  // "daywear_3".
  static std::string FullId(ClosetSection section, const std::string& id) { return EnumName(section) + '_' + id; }
  std::string fullId() const { return FullId(optionSection_, id_); }
  const std::string& Id() const { return id_; }
  int GetCost() const { return price_; }
  // The tint of the picture.
  Color GetColor() const { return Color::White(); }

  void Configure(ClosetSection section, const std::string& resource_id, int price);
  // Takes the list's frame, and counts the item as seen.
  void Select();
  // Nothing to undo: the frame leaves when another button takes it.
  void Deselect() {}
  void ShowNewMark(bool visible);
  // Whether the price has changed. Only a drop to nothing shows.
  bool SyncPrice(const ClosetShop& shop);
  void OptionBuyed();
  void OnItemUnlock(const std::string& item_key);

 private:
  void ShowLock(bool locked);
  void OnTap();

  Ref<Button> myButton_;
  Ref<Image> background_;
  Ref<Image> foreground_;
  Ref<SceneObject> cost_;
  Ref<Label> priceTx_;
  Ref<SceneObject> new_;
  Ref<SceneObject> locked_;
  Ref<SceneObject> event_;
  bool showDebug_ = false;
  Ref<SceneObject> debugRoot_;
  Ref<Label> debugTx_;

  ClosetSection optionSection_ = ClosetSection::unknown;
  std::string id_;
  int price_ = 0;

  // Selections since start-up. The first is the screen's own, not the player's.
  static inline int ftue_ = 0;
};

}  // namespace tidemates
