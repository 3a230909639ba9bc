/*
 * Offers a name, checks it and hands the accepted one to the caller. The ok button and the field's
 * submit both go through `OnPopupPanelButtonClick` to `Submit`, which checks the connection and
 * the characters before `CheckProfanity` asks the filter. `checkingProfanity_` shuts out further
 * taps while the answer is awaited. A refused name brings up a notice that fades by itself, and
 * the player can try again.
 */
#include "characters/creation/popup_player_name.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/network/name_filter.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

// They need no screening. The first is offered when there is no other.
constexpr std::string_view kBuiltInNames[] = {"Luna", "Sophia"};

}  // namespace

REGISTER_COMPONENT(PopupPlayerName);

void PopupPlayerName::Describe(Schema<PopupPlayerName>& schema) {
  schema.Base<Popup>();
  schema.Field("maxCharacters", &PopupPlayerName::maxCharacters_).Required();
  schema.Field("nameNotValid", &PopupPlayerName::nameNotValid_).Required();
  schema.Field("inputField", &PopupPlayerName::inputField_).Required();
}

void PopupPlayerName::Show(OnAccept on_accept, const std::string& default_name) {
  const auto popup = PopupManager::Create<PopupPlayerName>("PopupPlayerName");
  if (!popup) return;
  popup->onAccept_ = std::move(on_accept);
  // `OnStarted` reads this, so it has to be set before the popup starts.
  popup->defaultName_ = default_name;
  PopupManager::Instance()->Show(popup);
}

bool PopupPlayerName::IsAlphaNumeric(std::string_view text) {
  // Only the tested copy has its Ñ replaced: "Niño" is checked as "Nino", but the name goes on
  // with its ñ.
  const bool valid = NameFilter::IsPlain(ReplaceAll(ReplaceAll(text, "Ñ", "N"), "ñ", "n"));
  if (!valid) Log::Info("IsAlphaNumeric:False");
  return valid;
}

void PopupPlayerName::OnStarted() {
  maxCharacters_->SetText(Format(App::T("max_characters"), inputField_->CharacterLimit()));
  SetNoticeOpacity(0);
  // The caller's default wins over the stored name; if both are empty, the field shows "Luna".
  const std::string name = defaultName_.empty() ? App::Game()->PlayerNameGet(App::Book()) : defaultName_;
  inputField_->SetText(name.empty() ? kBuiltInNames[0] : name);
  // Submitting from the keyboard takes the button's path, so the same guards apply.
  inputField_->onSubmit.Subscribe(this, [this](const std::string&) { OnPopupPanelButtonClick("ok", nullptr); });
  inputField_->Focus();
  Analytics::Send_FTUE(FTUE_Steps::STEP_010_CHARACTER_NAME);
  Analytics::Send_FTUEEvent("name_shown");
}

void PopupPlayerName::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (checkingProfanity_ || !IsOpen()) return;
  const std::string key = ButtonKey(button_tag);
  // Close does not close the popup; it puts the player back into the field.
  if (key == "close") ForceInputFocus();
  if (key == "ok") Submit();
}

void PopupPlayerName::Submit() {
  Analytics::Send_FTUEEvent("name_submitted");
  if (!App::HasInternet()) return PopupInfo::Show("networkError", "unableToConnect");
  const std::string name = Trim(inputField_->Text());
  if (name.empty() || !IsAlphaNumeric(name)) return NameNotValid();
  // Not a routine: another popup coming in front would stop it and leave the loading overlay up.
  Spawn(this, CheckProfanity(name));
}

// Takes the name by value, because the coroutine goes on after the caller's local string is gone.
Routine PopupPlayerName::CheckProfanity(std::string name_trimmed) {
  checkingProfanity_ = true;
  App::ShowLoading(true);
  std::optional<std::string> reply = name_trimmed;
  // "Luna" is accepted without a request. The comparison is exact, so "luna" goes to the filter.
  if (std::ranges::count(kBuiltInNames, name_trimmed) == 0) reply = co_await AskFilter(name_trimmed);
  // Overlay and flag are undone before the reply is looked at, so every outcome below leaves the
  // popup usable.
  App::ShowLoading(false);
  checkingProfanity_ = false;

  // No reply means that the request failed, not that the name was refused. The name goes back into
  // the field for another try.
  if (!reply) {
    inputField_->SetText(name_trimmed);
    PopupInfo::Show("networkError", "process_error");
    co_return;
  }
  Log::Info("Received nameFilter: <color=orange>{}</color>", *reply);
  if (NameFilter::IsRejected(*reply)) {
    inputField_->SetText(*reply);
    NameNotValid();
    co_return;
  }
  // What the filter sent back is accepted, which need not be what was typed.
  ProcessInput(*reply);
  Analytics::Send_FTUEEvent("name_accepted");
}

Task<std::optional<std::string>> PopupPlayerName::AskFilter(std::string name) {
  // The first request passes 0, the next 1 and so on; the count is not reset while the popup
  // lives.
  const HttpResponse response = co_await NameFilter::Send(name, timeoutFactor_++);
  if (response.Ok()) co_return response.body;
  Log::Warning(" Network Error >> {}", response.Error());
  co_return std::nullopt;
}

void PopupPlayerName::ProcessInput(const std::string& name_trimmed) {
  // The lambda holds its own copies of callback and name, so it does not need the popup when it
  // runs.
  Done([on_accept = onAccept_, name_trimmed] {
    if (on_accept) on_accept(name_trimmed);
  });
}

Color PopupPlayerName::NameNotValiddColor() const { return nameNotValid_->GetColor(); }

void PopupPlayerName::SetNameNotValiddColor(Color color) { nameNotValid_->SetColor(color); }

void PopupPlayerName::SetNoticeOpacity(float opacity) {
  Color color = NameNotValiddColor();
  // The fade's InBack curve first swings backwards, taking a fade from 1 to 0 up to about 1.1; the
  // cap holds it at 1.
  color.a = std::min(opacity, 1.0f);
  SetNameNotValiddColor(color);
}

void PopupPlayerName::NameNotValid() {
  // An earlier fade would go on writing its own opacity over the new one.
  noticeFade_.Kill();
  SetNoticeOpacity(1);
  noticeFade_ =
      TweenValue(this, 1.0f, 0.0f, 2s, [this](float opacity) { SetNoticeOpacity(opacity); }).WithEase(Ease::InBack);
}

void PopupPlayerName::ForceInputFocus() {
  Log::Info("Force Input Focus");
  inputField_->Focus();
}

}  // namespace tidemates
