// The popup in which the player picks one item for the story. Choosing is the only way out.
#pragma once

#include "core/popups/popup.h"
#include "engine/anim/tween.h"
#include "story/popups/in_game_shop.h"

namespace tidemates {

class HorizontalLayout;
class InGameItemData;
class Label;
class SwipeItemShop;

class InGameShopManager : public Popup {
 public:
  // The story variable, the chosen value, the popup (which the receiver closes) and an action that clears its top row.
  using OnReturn = std::function<void(const std::string&, const std::string&, const Ref<Popup>&, const Action&)>;

  static void Describe(Schema<InGameShopManager>& schema);

  // False, and nothing is shown, when the book has no usable shop of that name.
  static bool Show(const std::string& book_key, const std::string& name, OnReturn on_return);
  // On each side of the row.
  static float RowPadding(Vec2 screen_size);

  void SelectNewItem(int index);

 private:
  void Initialize(const std::string& book_key);
  Ref<InGameItemData> AddItem(const std::string& book_key, int index);
  void OnCheckout();
  void OnReturnClicked();
  void CloseWithCurrentItem();

  Ref<Label> header_;
  Ref<Label> gemCost_;
  Ref<SceneObject> returnButton_;    // takes a free or owned item
  Ref<SceneObject> checkoutButton_;  // buys it
  Ref<HorizontalLayout> horizontalLayout_;
  Ref<InGameItemData> itemTemplate_;
  Ref<SceneObject> content_;
  Ref<SceneObject> particles_;
  Ref<SceneObject> safeArea_;
  Ref<InGameShop> shop_;
  Ref<SwipeItemShop> swipe_;

  InGameShopData data_;
  int currentIndex_ = 0;
  bool taken_ = false;
  Tween buttonAnimation_;
  OnReturn onReturn_;
};

}  // namespace tidemates
