/*
 * Asks a yes or no question, where yes may carry a price in gems. Show and ShowDebug both build
 * the popup through Create and then hand it to the manager; Show also stores the price and the two
 * strings passed along with the payment. With a price, the popup is closed from the payment's
 * callback and not by the press itself.
 */
#include "core/popups/popup_question.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupQuestion);

void PopupQuestion::Describe(Schema<PopupQuestion>& schema) {
  schema.Base<Popup>();
  schema.Field("title", &PopupQuestion::title_).Required();
  schema.Field("body", &PopupQuestion::body_).Required();
  schema.Field("yes", &PopupQuestion::yes_).Required();
  schema.Field("no", &PopupQuestion::no_).Required();
  schema.Field("gemIcon", &PopupQuestion::gemIcon_).Required();
}

Ref<PopupQuestion> PopupQuestion::Show(const std::string& title, const std::string& body, Action on_yes, Action on_no,
                                       const std::string& yes, const std::string& no, int gem_cost,
                                       const std::string& analytics_tag, const std::string& store_context,
                                       bool translate_title_body) {
  const auto shown = [&](const std::string& text) { return translate_title_body ? App::T(text) : text; };
  // A price above 0 replaces the yes text altogether, whatever the caller passed. Otherwise the
  // text is translated, with "yes" as the key when it is empty.
  const std::string yes_text =
      gem_cost > 0 ? Core::Util::NumberToString(gem_cost, false) : App::T(yes.empty() ? "yes" : yes);
  // Create sets its texts as given, so all translation has to be finished here.
  const Ref<PopupQuestion> popup =
      Create(shown(title), shown(body), std::move(on_yes), std::move(on_no), yes_text, App::T(no.empty() ? "no" : no));
  if (!popup) return nullptr;
  popup->gemIcon_->SetActive(gem_cost > 0);
  popup->cost_ = gem_cost;
  popup->analyticsTag_ = analytics_tag;
  popup->storeContext_ = store_context;
  PopupManager::Instance()->Show(popup);
  return popup;
}

void PopupQuestion::ShowDebug(const std::string& title, const std::string& body, Action on_yes, Action on_no,
                              const std::string& yes, const std::string& no) {
  const Ref<PopupQuestion> popup = Create(title, body, std::move(on_yes), std::move(on_no),
                                          yes.empty() ? App::T("yes") : yes, no.empty() ? App::T("no") : no);
  if (popup) PopupManager::Instance()->Show(popup);
}

Ref<PopupQuestion> PopupQuestion::Create(const std::string& title, const std::string& body, Action on_yes, Action on_no,
                                         const std::string& yes, const std::string& no) {
  auto popup = PopupManager::Create<PopupQuestion>("PopupQuestion");
  if (!popup) return nullptr;
  popup->title_->SetText(title);
  popup->body_->SetText(body);
  popup->yes_->SetText(yes);
  popup->no_->SetText(no);
  // ShowDebug has no price and relies on this; Show switches the icon on afterwards if there is a
  // cost.
  popup->gemIcon_->SetActive(false);
  popup->onYes_ = std::move(on_yes);
  popup->onNo_ = std::move(on_no);
  return popup;
}

void PopupQuestion::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  // Other ids match no branch and leave the question open, among them the "close" that
  // PopupManager::CloseFront sends.
  const std::string key = ButtonKey(button_tag);
  if (key == "yes" && cost_ > 0) {
    App::Game()->TryConsumeGems(cost_, analyticsTag_, storeContext_, Owned(this, [this] { Done(onYes_); }), {});
  } else if (key == "yes") {
    Done(onYes_);
  } else if (key == "no") {
    Done(onNo_);
  }
}

}  // namespace tidemates
