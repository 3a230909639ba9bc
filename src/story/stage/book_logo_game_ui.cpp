/*
 * Grows the current book's cover logo from nothing, holds it, then shrinks it away, on timers set
 * once at creation. An empty image reference leaves it idle.
 */
#include "story/stage/book_logo_game_ui.h"

#include "core/app/app.h"
#include "engine/anim/tween.h"
#include "engine/ui/image.h"
#include "home/catalogue/library_data.h"

namespace tidemates {

REGISTER_COMPONENT(BookLogoGameUI);

void BookLogoGameUI::Describe(Schema<BookLogoGameUI>& schema) {
  schema.Field("bookLogo", &BookLogoGameUI::bookLogo_);
  schema.Field("InDelay", &BookLogoGameUI::inDelay_);
  schema.Field("OutDelay", &BookLogoGameUI::outDelay_);
  schema.Field("TransitionTime", &BookLogoGameUI::transitionTime_);
  schema.Field("logoSize", &BookLogoGameUI::logoSize_);
}

void BookLogoGameUI::OnCreated() {
  if (!bookLogo_) return;
  bookLogo_->Object()->SetScale(0);
  const Sprite logo = LibraryData::GetCover(App::Book(), 0);
  bookLogo_->SetSprite(logo);
  bookLogo_->SetEnabled(static_cast<bool>(logo));  // An image with no sprite is a white box.
  ScaleTo(bookLogo_->Object(), logoSize_, transitionTime_).WithDelay(inDelay_).WithEase(Ease::InOutExpo);
  // The delay counts from creation, not from the end of the growth. With the defaults the logo
  // grows from 0.5 s to 1 s, holds until 2 s and is gone at 2.5 s.
  CallAfter(this, outDelay_, [this] { DoExit(); });
}

void BookLogoGameUI::DoExit() { ScaleTo(bookLogo_->Object(), 0.0f, transitionTime_).WithEase(Ease::InOutExpo); }

}  // namespace tidemates
