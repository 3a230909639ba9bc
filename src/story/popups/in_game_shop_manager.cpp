/*
 * Runs the item shop popup from loading its data to handing the choice back to the story. Show
 * fills the popup before displaying it; Initialize builds the row and listens to the swipe, whose
 * selections reach SelectNewItem and set currentIndex_. The two buttons, the purchase and the
 * closing work on that index. OnCheckout and OnReturnClicked both end in CloseWithCurrentItem,
 * which sets taken_ and reports the choice, while the receiver of onReturn_ closes the popup.
 */
#include "story/popups/in_game_shop_manager.h"

#include <cmath>

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_groups.h"
#include "online/downloads/resources_ex.h"
#include "story/popups/swipe_item_shop.h"

namespace tidemates {
namespace {

constexpr float kHeaderTravel = 700;

// Earlier tweens are killed first, so a closing slide that starts during the opening one does not
// compete with it for the same x.
void SlideHeader(const Ref<Label>& header, float from, float to) {
  KillTweens(header->Object());
  MoveLocalXTo(header->Object(), to, 0.25s).From(from).WithDelay(0.2s).WithEase(Ease::OutCubic);
}

}  // namespace

REGISTER_COMPONENT(InGameShopManager);

void InGameShopManager::Describe(Schema<InGameShopManager>& schema) {
  using Self = InGameShopManager;
  schema.Base<Popup>();
  schema.Field("header", &Self::header_).Required();
  schema.Field("gemCost", &Self::gemCost_).Required();
  schema.Field("returnButton", &Self::returnButton_).Required();
  schema.Field("checkoutButton", &Self::checkoutButton_).Required();
  schema.Field("horizontalLayout", &Self::horizontalLayout_).Required();
  schema.Field("itemTemplate", &Self::itemTemplate_).Required();
  schema.Field("content", &Self::content_).Required();
  schema.Field("particles", &Self::particles_);
  schema.Field("safeArea", &Self::safeArea_);
  schema.Field("shop", &Self::shop_).Required();
  schema.Field("swipe", &Self::swipe_).Required();
  schema.Method("OnCheckout", &Self::OnCheckout);
  schema.Method("OnReturnClicked", &Self::OnReturnClicked);
}

bool InGameShopManager::Show(const std::string& book_key, const std::string& name, OnReturn on_return) {
  std::optional<InGameShopData> data = InGameShopData::Load(book_key, name);
  const auto popup = data ? PopupManager::Create<InGameShopManager>("PopupInGameShop") : nullptr;
  if (!popup) return false;
  // Initialize reads data_, so it must be filled first.
  popup->data_ = std::move(*data);
  popup->onReturn_ = std::move(on_return);
  popup->Initialize(book_key);
  PopupManager::Instance()->Show(popup);
  return true;
}

float InGameShopManager::RowPadding(Vec2 screen_size) {
  // Width as a whole percentage of height: 1080 x 2340 gives 46 and padding 170, 1080 x 2160 gives
  // 50 and 190, 1080 x 1920 gives 56 and 230.
  const double percent = std::nearbyint(100.0 * screen_size.x / screen_size.y);
  return percent <= 48 ? 170 : percent <= 50 ? 190 : 230;
}

void InGameShopManager::Initialize(const std::string& book_key) {
  header_->SetText(data_.header);
  SlideHeader(header_, -kHeaderTravel, 0);

  // A viewport of one item and its padding puts every scroll position's item in the middle.
  const float padding = RowPadding(Platform::Current().ScreenSize());
  horizontalLayout_->SetPadding({.right = padding, .left = padding});
  const Ref<SceneObject> viewport = content_->Parent();
  viewport->SetSizeDelta({itemTemplate_->Object()->SizeDelta().x + 2 * padding, viewport->SizeDelta().y});

  std::vector<Ref<InGameItemData>> pictures;
  for (int index = 0; index < std::ssize(data_.items); ++index) pictures.push_back(AddItem(book_key, index));
  SetActive(safeArea_, true);
  // Subscribed before Init, so a selection raised during Init would still arrive.
  swipe_->onSelected.Subscribe(this, &InGameShopManager::SelectNewItem);
  swipe_->Init(std::move(pictures));
}

Ref<InGameItemData> InGameShopManager::AddItem(const std::string& book_key, int index) {
  const InGameItemShop& item = data_.items[index];
  const Sprite sprite = ResourcesEx::LoadSprite(InGameShopData::PathOf(book_key, item.img));
  // A missing picture does not drop the item: skipping it would shift the later indices away from
  // data_.items.
  if (!sprite) Log::Warning("ITEM IMAGE NOT FOUND: {}", item.img);

  const Ref<InGameItemData> picture = Instantiate(itemTemplate_, content_);
  picture->Object()->SetName(item.value);
  picture->image->SetSprite(sprite);
  picture->index = index;
  picture->GetComponentInChildren<Button>()->onClick.Subscribe(this, [this, index] { swipe_->Select(index); });
  SetActive(picture, true);
  return picture;
}

void InGameShopManager::SelectNewItem(int index) {
  currentIndex_ = index;
  const InGameItemShop& item = data_.items.at(index);
  const bool for_sale = item.CostsGems();
  if (for_sale) gemCost_->SetText(std::to_string(item.gems));
  // A quick second selection would otherwise leave two sequences scaling the same buttons.
  buttonAnimation_.Kill();
  buttonAnimation_ = Sequence(this)
                         .Append(ScaleTo(for_sale ? returnButton_ : checkoutButton_, 0, 0.05s))
                         .Append(ScaleTo(for_sale ? checkoutButton_ : returnButton_, 1, 0.25s));
}

void InGameShopManager::OnCheckout() {
  if (taken_) return;
  // The index is kept from the tap, because the player may swipe on before payment ends and
  // CloseWithCurrentItem takes whatever currentIndex_ holds. Buy ignores an item that is owned or
  // free.
  shop_->Buy(data_.items[currentIndex_], [this, bought = currentIndex_] {
    swipe_->Select(bought);
    App::Game()->Save();
    CloseWithCurrentItem();
  });
}

void InGameShopManager::OnReturnClicked() {
  // The button is still there for a moment after an item with a price is selected.
  if (!data_.items[currentIndex_].CostsGems()) CloseWithCurrentItem();
}

void InGameShopManager::CloseWithCurrentItem() {
  // The exchange lets one call through, so a second tap cannot report the choice twice.
  if (std::exchange(taken_, true)) return;
  swipe_->Stop();
  // A sequence still running would scale a button up again.
  buttonAnimation_.Kill();
  for (const auto& button : {returnButton_, checkoutButton_}) ScaleTo(button, 0, 0.25s);
  SetActive(particles_, true);
  SlideHeader(header_, 0, kHeaderTravel);
  if (!onReturn_) return;
  onReturn_(data_.variable, data_.items[currentIndex_].value, this, [root = safeArea_] { SetActive(root, false); });
}

}  // namespace tidemates
