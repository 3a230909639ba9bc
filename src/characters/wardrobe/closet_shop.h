// The cart of the closet and of character creation: one tried-on item a section, paid for together in gems.
// The screen puts items on; the cart only takes the unpaid ones off again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "characters/wardrobe/closet_options.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace tidemates {

class Button;
class CharacterCreationManager;
class ClosetManager;
class DressingScreen;
class Label;

class ClosetShop : public Component {
 public:
  static void Describe(Schema<ClosetShop>& schema);

  // 0 for an item that the player owns.
  int CurrentPrice(ClosetSection section, const std::string& item) const;
  int GetClosetItemPrice(ClosetSection section, const std::string& item) const;
  std::vector<ClosetOffer> GetListPrices(ClosetSection section, const ClosetOptions& items) const;

  // Counts only what has to be paid for.
  int CartItemNumber() const { return static_cast<int>(Unpaid().size()); }
  int TotalPrice() const;
  // Does nothing without a checkout button.
  void CartAdd(ClosetSection section, const std::string& item);
  // Takes the unpaid items off.
  void EmptyCart();

  // Asks whether to pay. A refusal leaves the cart as it is.
  void Checkout(Action on_checkout, Action on_checkout_cancel);
  void CheckoutButtonClicked();
  // Only of what has been paid for.
  void TakePhoto();

 private:
  struct Entry {
    ClosetSection section;
    std::string item;
    int price;
  };

  void OnCreated() override;

  std::vector<Entry> Unpaid() const;
  Ref<DressingScreen> Screen() const;
  void ShowTotal(int total);
  void ShowCheckoutButton(bool show);
  void Purchase(int total);
  void RecordPurchase(const Entry& entry) const;
  static void ReportToQuests(const std::vector<Entry>& bought);
  // Runs one of the two callbacks and forgets both.
  void Answer(Action callback);

  Ref<Button> checkoutButton_;
  Ref<Label> totalPrice_;
  Ref<ClosetManager> closetManager_;
  Ref<CharacterCreationManager> creationManager_;

  std::map<std::string, int> closetPrices_;
  OrderedMap<ClosetSection, std::string> shoppingCart_;
  Action onBuyConfirm_;
  Action onBuyCancel_;
  bool checkout_shown_ = false;
};

}  // namespace tidemates
