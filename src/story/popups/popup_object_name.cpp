/*
 * Checks a typed name in two stages before handing it to the caller. A press of the button trims
 * the text and tests its letters on the device. A name that passes goes to the filter in a
 * routine, and the reply either returns to the field with a warning or closes the popup and
 * reaches the stored callback. The checkingProfanity_ flag spans the request: it blocks further
 * presses and tells OnDestroyed that the loading display is still up.
 */
#include "story/popups/popup_object_name.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/network/name_filter.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "engine/anim/tween.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"

namespace tidemates {

REGISTER_COMPONENT(PopupObjectName);

void PopupObjectName::Describe(Schema<PopupObjectName>& schema) {
  schema.Base<Popup>();
  schema.Field("maxCharacters", &PopupObjectName::maxCharacters_).Required();
  schema.Field("nameNotValid", &PopupObjectName::nameNotValid_).Required();
  schema.Field("inputField", &PopupObjectName::inputField_).Required();
  schema.Method("ButtonClick", &PopupObjectName::ButtonClick);
  schema.Method("ForceInputFocus", &PopupObjectName::ForceInputFocus);
}

bool PopupObjectName::Show(OnAccept on_accept) {
  const auto popup = PopupManager::Create<PopupObjectName>("PopupObjectName");
  if (!popup) return false;
  popup->onAccept_ = std::move(on_accept);
  PopupManager::Instance()->Show(popup);
  return true;
}

bool PopupObjectName::HasValidLetters(std::string_view name) {
  return !name.empty() && NameFilter::IsPlain(ReplaceAll(name, "\uFFFD", ""));
}

void PopupObjectName::OnCreated() {
  maxCharacters_->SetText(Format(App::T("max_characters"), inputField_->CharacterLimit()));
  nameNotValid_->SetAlpha(0);
  inputField_->SetText("");
}

void PopupObjectName::OnDestroyed() {
  // CheckProfanity turned the loading display on and turns it off only after the reply, so a popup
  // destroyed in between has to do it here.
  if (checkingProfanity_) App::ShowLoading(false);
}

void PopupObjectName::OnShowed() {
  Popup::OnShowed();
  ForceInputFocus();
}

void PopupObjectName::ForceInputFocus() { inputField_->Focus(); }

void PopupObjectName::ButtonClick() {
  if (checkingProfanity_ || !IsOpen()) return;
  if (!App::HasInternet()) return PopupInfo::Show("networkError", "unableToConnect");
  const std::string name = Trim(inputField_->Text());
  if (!HasValidLetters(name)) return NameNotValid();
  Spawn(this, CheckProfanity(name));
}

Routine PopupObjectName::CheckProfanity(std::string name) {
  checkingProfanity_ = true;
  App::ShowLoading(true);
  // The factor grows after its use: the first check of this popup passes 0, the second 1.
  const HttpResponse response = co_await NameFilter::Send(name, timeoutFactor_++);
  App::ShowLoading(false);
  checkingProfanity_ = false;

  if (!response.Ok()) {
    Log::Warning(" Network Error >> {}", response.Error());
    inputField_->SetText(name);
    PopupInfo::Show("networkError", "process_error");
    co_return;
  }
  Log::Info("Received nameFilter: <color=orange>{}</color>", response.body);
  if (NameFilter::IsRejected(response.body)) {
    inputField_->SetText(response.body);
    NameNotValid();
  } else {
    // The name handed on is the filter's reply, not the text that was typed.
    ProcessInput(response.body);
  }
}

void PopupObjectName::NameNotValid() {
  // A fade from an earlier refusal may still be running and would drive the same alpha.
  KillTweens(nameNotValid_);
  FadeTo(nameNotValid_, 0, 2s).From(1).WithEase(Ease::InBack);
  ForceInputFocus();
}

void PopupObjectName::ProcessInput(const std::string& name) {
  inputField_->Unfocus();
  Done();
  if (onAccept_) onAccept_(name, this);
}

}  // namespace tidemates
