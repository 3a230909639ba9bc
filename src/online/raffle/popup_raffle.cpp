/*
 * Moves the player between the promo, sign-up and progress tabs and reports what they tap. Button
 * tags arrive in one handler; a submission checks the form, then runs as a coroutine that can
 * outlive the popup and answers through a callback. The sign-up state lives in the shared
 * RaffleModel, so it survives closing. A report carries the current tab, so it has to be sent
 * before the tab changes.
 */
#include "online/raffle/popup_raffle.h"

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/popups/popup_manager.h"
#include "integrations/analytics/analytics.h"
#include "online/raffle/raffle_campaign_service.h"
#include "online/raffle/raffle_progress.h"
#include "online/raffle/raffle_register.h"
#include "online/raffle/raffle_ui.h"

namespace tidemates {
namespace {

UI::RaffleModel& Model() { return UI::RaffleModel::Shared(); }

void RecordSignUp() {
  Model().userInfo.signedUp = true;
  Model().Save();
}

}  // namespace

REGISTER_COMPONENT(PopupRaffle);

void PopupRaffle::Describe(Schema<PopupRaffle>& schema) {
  schema.Base<Popup>();
  schema.Field("ui", &PopupRaffle::ui_).Required();
}

void PopupRaffle::Show(RaffleTab tab, Action on_close) {
  const auto popup = PopupManager::Create<PopupRaffle>(PopupId);
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  popup->ui_->TabChanged.Subscribe(popup, &OnTabChanged);
  popup->ui_->SelectTab(tab);
  PopupManager::Instance()->Show(popup);
}

void PopupRaffle::OnTabChanged(RaffleTab tab) {
  if (tab == RaffleTab::Promo) Analytics::Send_CompScreenShow("promo");
  if (tab == RaffleTab::SignUp) Analytics::Send_CompScreenShow("reg");
  if (tab == RaffleTab::Progress) Analytics::Send_CompScreenShow("progress");
}

// Counts each showing. The campaign icon leaves its countdown off while this count is zero.
void PopupRaffle::OnShowing() {
  ++Model().userInfo.popupVisits;
  Model().Save();
  if (ui_->Tab() == RaffleTab::Progress) ui_->GetComponentInChildren<UI::RaffleProgressCardSelector>()->Select();
}

// A tag that matches no action does nothing. The registered action goes to the progress tab like
// skipRegister, but counts no skip.
void PopupRaffle::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string action = ButtonKey(button_tag);
  if (action == Actions::info || action == Actions::terms) {
    if (const auto service = RaffleCampaignService::Service()) {
      action == Actions::info ? service->OpenInfoUrl() : service->OpenTermsUrl();
    }
    Report(action);
  } else if (action == Actions::register_) {
    Report(action);
    ui_->SelectTab(RaffleTab::SignUp);
  } else if (action == Actions::promo) {
    ui_->SelectTab(RaffleTab::Promo);
  } else if (action == Actions::skipRegister || action == Actions::registered) {
    if (action == Actions::skipRegister) RegisterSkipped();
    ui_->SelectTab(RaffleTab::Progress);
  } else if (action == Actions::next) {
    Next();
  } else if (action == Actions::close) {
    Close();
  } else if (action == Actions::submit) {
    Submit();
  }
}

void PopupRaffle::Report(std::string_view action) const {
  Analytics::Send_CompScreenResponse(static_cast<int>(ui_->Tab()), action);
}

// Leaving the sign-up tab this way counts no skip, unlike Close. On the progress tab the tap is
// only reported.
void PopupRaffle::Next() {
  Report(Actions::next);
  if (ui_->Tab() == RaffleTab::SignUp) {
    ui_->SelectTab(RaffleTab::Progress);
  } else if (ui_->Tab() == RaffleTab::Promo) {
    ui_->SelectTab(Model().userInfo.signedUp ? RaffleTab::Progress : RaffleTab::SignUp);
  }
}

void PopupRaffle::Close() {
  // Closing skips the sign-up on the sign-up tab, and on the promo tab only if tokens are left
  // behind. With 3 tokens and no sign-up, closing the promo tab reports register_skip, then close;
  // with 0 tokens, close alone.
  const bool leaves_tokens = Model().CalcTokensEarned() > 0 && !Model().userInfo.signedUp;
  if (ui_->Tab() == RaffleTab::SignUp || (ui_->Tab() == RaffleTab::Promo && leaves_tokens)) RegisterSkipped();
  Report(Actions::close);
  DismissPopup();
}

void PopupRaffle::RegisterSkipped() {
  Report(Actions::skipRegister);
  ++Model().userInfo.registerSkips;
  Model().Save();
}

void PopupRaffle::DismissPopup() {
  ui_->TabChanged.Unsubscribe(this);
  // The member is emptied as the callback is handed over, so a second dismissal cannot run it
  // again.
  Done(std::exchange(onClose_, {}));
}

void PopupRaffle::Submit() {
  // A tap during a running submission is dropped; after a failure the form can be sent again.
  if (submission_ && !submission_->Done()) return;
  const Ref<UI::RaffleRegisterScreenController> form = ui_->RegisterUI();
  if (!App::HasInternet()) return form->ReportInternetError();
  if (!form->ValidateName() || !form->ValidateEmail() || !form->ValidateConsent()) return;

  // The sign-up mark is saved before the service releases the waiting report. The popup may be
  // gone by then, hence the test, and the user id is taken now so that a switch of accounts cannot
  // change whose report is released.
  const auto on_done = [popup = Ref<PopupRaffle>(this), user = RaffleCampaignService::UserId()](bool registered) {
    if (registered) RecordSignUp();
    if (popup) popup->OnRegistrationAnswered(registered);
    if (const auto service = RaffleCampaignService::Service(); registered && service) service->SignedUp(user);
  };
  // The popup manager owns the work, so that closing the popup cannot leave a registration half done.
  submission_ =
      Spawn(PopupManager::Instance(), TryRegisterEmailAsync(RaffleCampaignService::UserId(), form->UserEmail(),
                                                            form->UserName(), form->OptInToMarketing(), on_done,
                                                            Owned(form, [form] { form->ReportUnknownError(); })));
}

void PopupRaffle::OnRegistrationAnswered(bool registered) {
  registered ? ui_->SelectTab(RaffleTab::Progress) : ui_->RegisterUI()->ReportDuplicateEmail();
}

// The parameters are values because the coroutine outlives the caller's frame. The catch covers
// on_done too, so an exception thrown there also ends in on_error.
Task<> PopupRaffle::TryRegisterEmailAsync(std::string user_id, std::string email, std::string fullname,
                                          bool opted_into_marketing, std::function<void(bool)> on_done,
                                          Action on_error) {
  const auto service = RaffleCampaignService::Service();
  try {
    on_done(service && co_await service->TryRegisterEmailAsync(user_id, email, fullname, opted_into_marketing));
  } catch (const std::exception& error) {
    Log::Error(error.what());
    on_error();
  }
}

}  // namespace tidemates
