/*
 * Shows one of two faces for a book: the goal of the next chest, or a chest ready to open. The
 * choice is made in `Refresh`, from the state that `PopupChest` keeps, and a click opens the popup
 * that fits.
 */
#include "economy/daily/end_of_day_chest_banner.h"

#include "core/app/app.h"
#include "economy/rewards/popup_chest.h"
#include "economy/rewards/popup_chest_info.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

REGISTER_COMPONENT(EndOfDayChestBanner);

void EndOfDayChestBanner::Describe(Schema<EndOfDayChestBanner>& schema) {
  schema.Field("bookKey", &EndOfDayChestBanner::bookKey_);
  schema.Field("goal", &EndOfDayChestBanner::goal_).Required();
  schema.Field("open", &EndOfDayChestBanner::open_).Required();
  schema.Field("goalTX", &EndOfDayChestBanner::goalTX_).Required();
  schema.Field("headerTX", &EndOfDayChestBanner::headerTX_).Required();
  schema.Method("OnClick", &EndOfDayChestBanner::OnClick);
}

void EndOfDayChestBanner::SetBook(const std::string& book_key) {
  bookKey_ = book_key;
  Refresh();
}

void EndOfDayChestBanner::Refresh() {
  if (bookKey_.empty()) return Log::Error("INVALID BOOK-KEY IN EOD CHEST BANNER");
  // Asked before the book is looked up, so a chest already earned is offered even when the book
  // has no further goal.
  if (PopupChest::HasPendingToClaim(bookKey_)) return ShowFace(true);

  const LibraryData::Book* book = App::Library()->GetBook(bookKey_);
  // For a book that the library does not have, the banner stays as it was.
  if (book == nullptr) return;
  // With a next goal of 20, a book of 20 episodes still shows the banner and one of 19 hides it.
  if (book->GetEpisodesTotal() < PopupChest::GetNextGoal(bookKey_)) return Object()->SetActive(false);
  goalTX_->SetText(PopupChestInfo::GoalText(bookKey_));
  ShowFace(false);
}

void EndOfDayChestBanner::ShowFace(bool chest_ready) {
  // An earlier `Refresh` may have hidden the banner for another book.
  Object()->SetActive(true);
  headerTX_->SetText(App::T(chest_ready ? "chest_complete" : "chest_nextGift"));
  goal_->SetActive(!chest_ready);
  open_->SetActive(chest_ready);
}

void EndOfDayChestBanner::OnClick() {
  // Asked again here, as the state may have changed since the face was drawn.
  if (PopupChest::HasPendingToClaim(bookKey_)) {
    PopupChest::Show(bookKey_, Owned(this, [this] { Refresh(); }));
  } else {
    PopupChestInfo::Show(bookKey_, {});
  }
}

}  // namespace tidemates
