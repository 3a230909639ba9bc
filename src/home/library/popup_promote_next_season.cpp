/*
 * Fills a popup with a book's name and cover and turns the player's answer into one of two
 * callbacks. Show stores both on the popup before it appears, and the button hands the chosen one
 * to Done.
 */
#include "home/library/popup_promote_next_season.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "engine/base/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupPromoteNextSeason);

void PopupPromoteNextSeason::Describe(Schema<PopupPromoteNextSeason>& schema) {
  schema.Base<Popup>();
  schema.Field("body", &PopupPromoteNextSeason::body_).Required();
  schema.Field("cover", &PopupPromoteNextSeason::cover_).Required();
}

void PopupPromoteNextSeason::Show(const LibraryData::Book& book_to_show, Action on_hide, Action on_start) {
  constexpr char kKey[] = "nextseason_body_text";
  constexpr char kFallback[] = "<size=40>Ready to return to the house?</size><br><br>{0} is ready to be played now!";
  const auto popup = PopupManager::Create<PopupPromoteNextSeason>("PopupPromoteNextSeason");
  if (!popup) return;
  // The name replaces {0}. The built-in text steps in when the language has no entry for the key.
  popup->body_->SetText(Format(App::HasTextKey(kKey) ? App::T(kKey) : kFallback, book_to_show.GetName()));
  popup->cover_->SetSprite(LibraryData::GetCover(book_to_show.key, 1));
  popup->onHide_ = std::move(on_hide);
  popup->onStart_ = std::move(on_start);
  PopupManager::Instance()->Show(popup);
}

void PopupPromoteNextSeason::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  // Whatever is not "start" counts as a refusal, so a further button would run `onHide_` unless it
  // is handled here.
  Done(ButtonKey(button_tag) == "start" ? onStart_ : onHide_);
}

}  // namespace tidemates
