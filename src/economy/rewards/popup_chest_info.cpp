/*
 * Shows the progress inside the current stretch of episodes, using PopupChest's figures for goal,
 * level and span. Show fills the whole popup before handing it to the manager; nothing updates it
 * afterwards.
 */
#include "economy/rewards/popup_chest_info.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "economy/rewards/popup_chest.h"
#include "engine/base/format.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

REGISTER_COMPONENT(PopupChestInfo);

void PopupChestInfo::Describe(Schema<PopupChestInfo>& schema) {
  schema.Base<Popup>();
  schema.Field("textTX", &PopupChestInfo::textTX_).Required();
  schema.Field("slider", &PopupChestInfo::slider_).Required();
  schema.Field("countTX", &PopupChestInfo::countTX_);
}

std::string PopupChestInfo::GoalText(std::string_view book_key) {
  return Format(App::T("chest_nextGiftGoal"), Core::Util::NumberToString(PopupChest::GetNextGoal(book_key)));
}

void PopupChestInfo::Show(const std::string& book_key, Action on_close) {
  const auto popup = PopupManager::Create<PopupChestInfo>("PopupChestInfo");
  // Without a popup, on_close is dropped and not called.
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  popup->textTX_->SetText(GoalText(book_key));

  const int span = PopupChest::kEpisodesPerChest;
  const int level = PopupChest::GetBookLastPlayedLevel(book_key);
  const int minimum = App::Game()->GetEndOfChapterClaimed(book_key) * span;
  // The bar is hidden while the claimed chests already cover the level: with 2 claimed the minimum
  // is 40, so it shows from episode 41.
  popup->slider_->Object()->SetActive(minimum < level);
  popup->slider_->SetMaxValue(span);
  // Counts finished episodes since the last chest: level 47 gives 46 % 20, shown as "6 / 20".
  // Level 20 gives 19 and level 21 starts again at 0, so the bar is never quite full.
  popup->slider_->SetValue(static_cast<float>((level - 1) % span));
  if (popup->countTX_) popup->countTX_->SetText(fmt::format("{} / {}", (level - 1) % span, span));

  // The book serves the log line alone; without a library or a match the total is logged as 0.
  const LibraryData::Book* book = App::Library() ? App::Library()->GetBook(book_key) : nullptr;
  Log::Info("PopupChestInfo. Book:{}. Playing Episode {} of {}. MinLevel {} Progress {} of {}", book_key, level,
            book != nullptr ? book->GetEpisodesTotal() : 0, minimum, popup->slider_->Value(), span);
  PopupManager::Instance()->Show(popup);
}

void PopupChestInfo::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) == "close") Done(onClose_);
}

}  // namespace tidemates
