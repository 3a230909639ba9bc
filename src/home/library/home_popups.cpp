// The popups that the home opens by itself: prizes and offers, the next season, a newer version.
#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/popups/popup_manager.h"
#include "core/popups/popup_question.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "core/util/vq_application.h"
#include "economy/daily/daily_prizes.h"
#include "economy/daily/popup_daily_prize.h"
#include "economy/gifts/popup_seasonal_gift.h"
#include "economy/gifts/seasonal_gift.h"
#include "economy/offers/popup_limited_time_offer.h"
#include "economy/offers/special_offer.h"
#include "economy/rewards/reward_claim.h"
#include "economy/spin/popup_spin_wheel.h"
#include "economy/spin/spin_wheel.h"
#include "engine/net/http.h"
#include "engine/platform/platform.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "home/library/popup_promote_next_season.h"
#include "home/library/runner_library.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "online/raffle/raffle_campaign_service.h"
#include "online/raffle/raffle_icon_deposit_token.h"
#include "services/backend/backend.h"

namespace tidemates {
namespace {

constexpr Seconds kBetweenPopups = 0.75s;
constexpr char kStarterOffer[] = "offer_starter";
// Seconds.
constexpr std::int64_t kVersionCheckInterval = 900;
// Added on top of the interval: after "not now" the next query is due 86400 + 900 = 87300 seconds
// later.
constexpr std::int64_t kVersionSnooze = 86400;

// StartPopupsCo waits for this to end. Tokens go before the raffle popup, which is asked for only
// when there are none to deposit and it was never visited. A running raffle costs the closing
// pause even if neither was shown.
Routine GreetRaffle() {
  const Ref<RaffleCampaignService> raffle = RaffleCampaignService::Service();
  if (raffle) raffle->FetchActiveCampaign();
  if (!raffle || !raffle->IsEventRunning()) co_return;

  if (const int tokens = raffle->TokensToDeposit(); tokens > 0) {
    // Without the icon in the scene the tokens stay undeposited for now.
    if (const auto deposit = Scenes::FindFirst<RaffleIconDepositToken>()) {
      deposit->SetQuantity(tokens);
      deposit->Play();
      while (deposit && deposit->IsPlaying()) co_await NextFrame();
      // Paid in after the animation. The loop above also ends when the icon is destroyed halfway,
      // so the deposit does not depend on it.
      raffle->DepositTokens(tokens);
    }
  } else if (raffle->PopupVisits() == 0) {
    co_await Wait(kBetweenPopups);
    App::signals.Raise(RequestPopupSignal{.byUser = false, .popupId = "PopupRaffle"});
    while (PopupManager::ShowingPopup()) co_await NextFrame();
  }
  co_await Wait(kBetweenPopups);
}

// The second gift stands in for a first one that cannot be shown.
void ShowSeasonalGift() {
  // No gifts means no popup, one gift one try, and five gifts still two tries at most.
  const auto gifts = SeasonalGift::AnyAvailable();
  for (std::size_t i = 0; i < std::min<std::size_t>(gifts.size(), 2); ++i) {
    if (PopupSeasonalGift::Show(gifts[i].key, gifts[i].actionURL, {})) return;
  }
}

// Where this platform gets the newer version; empty when there is none.
std::string ReadUpdateLink(const std::string& reply) try {
  // The reply maps platform names to links. A reply that cannot be read ends in the handler below
  // with an empty link, which the caller treats like a platform that is not listed: no popup.
  const auto links = FromJson<std::map<std::string, std::string>>(ParseJson(reply));
  Log::Info("↓ New Version Server Response >> {}", reply);
  const auto link = links.find(Platform::Current().Name());
  return link != links.end() ? link->second : "";
} catch (const DataError& error) {
  Log::Info("↓ Error New Version Server Response >> {}", error.what());
  return {};
}

}  // namespace

// The popups depend on the server's time, so they start at once when it is known and otherwise
// with the first fetch.
void RunnerLibrary::StartPopupsWhenTimeIsKnown() {
  if (ServerTime::IsValid()) {
    StartRoutine(StartPopupsCo());
    return;
  }
  ServerTime::OnFetch.Subscribe(this, [this] {
    // Without this, each later fetch would start the whole row of popups again.
    ServerTime::OnFetch.Unsubscribe(this);
    StartRoutine(StartPopupsCo());
  });
}

// One thing after another: an owed wheel prize, the raffle, the daily prize, the offers and the
// wheel. Each step looks whether a popup is already up, so that they do not pile on each other.
Routine RunnerLibrary::StartPopupsCo() {
  if (PopupSpinWheel::PayOwedPrize()) {
    while (RewardClaim::Showed()) co_await NextFrame();
  }
  co_await GreetRaffle();
  if (ServerTime::IsValid() && App::DailyPrizes()->CanBeClaimed() && !PopupManager::ShowingPopup()) {
    // The offers wait for the daily prize through its callback; the other branch brings them after
    // a short pause.
    PopupDailyPrize::Show(Owned(this, [this] { ShowOffers(); }));
  } else {
    co_await Wait(kBetweenPopups);
    ShowOffers();
  }
  // Does not wait for the daily prize to close. The wheel's button is added now, while a popup on
  // the screen keeps the wheel itself from opening.
  ShowSpinWheel();
  OnAllPopupsFinished.Raise();
}

// The question is asked again before each popup because the gift may just have opened one; the
// gift thus goes before the starter offer. The button is added in any case.
void RunnerLibrary::ShowOffers() {
  if (SpecialOffer::IsActive()) AddFloatingButton("Popups/SpecialOfferButton");
  if (!PopupManager::ShowingPopup()) ShowSeasonalGift();
  if (!PopupManager::ShowingPopup() && PopupLimitedTimeOffer::ShouldShow(kStarterOffer)) {
    PopupLimitedTimeOffer::Show(kStarterOffer);
  }
}

void RunnerLibrary::ShowSpinWheel() {
  bool opens_by_itself = false;
  // Fills `opens_by_itself` as well as answering. An available wheel gets its button even when it
  // does not open by itself.
  if (!SpinWheel::IsAvailable(opens_by_itself)) return;
  AddFloatingButton("Popups/SpinWheelButton");
  // Hidden floating buttons mean that the player has left the shelves, for instance for a book,
  // and is not to be interrupted.
  if (!opens_by_itself || PopupManager::ShowingPopup() || !floatingButtons_ || !floatingButtons_->ActiveSelf()) return;
  // Reached only when the wheel really opens, so a blocked attempt does not use up its turn.
  SpinWheel::SetNextAutoPopup();
  PopupSpinWheel::Show();
}

void RunnerLibrary::AddFloatingButton(std::string_view template_path) {
  // The field is not required in the scene, so a home without it simply gets no buttons.
  if (floatingButtons_) InstantiateTemplate(template_path, floatingButtons_);
}

void RunnerLibrary::UpdateNextBookPrompt(const LibraryData::Book& last_played) {
  if (!FirebaseManager::GetPromptNextSeason() || !IsBookFinished(last_played.key)) return;
  const LibraryData::Book* next = nullptr;
  for (const LibraryData::Book* book : App::Library()->GetAllBooks()) {
    // A book that is kept off the shelves is not advertised either.
    if (book->key == last_played.key || book->order < 0 || App::Library()->IsBookCompleted(book->key)) continue;
    // The lowest order wins, wherever the finished book stands: of 4, -1 and 2 it is 2. Of equal
    // orders the first in the list stays.
    if (next == nullptr || book->order < next->order) next = book;
  }
  if (next == nullptr) return;
  // Both callbacks hold a pointer to the library's book, which therefore has to stay in place
  // while the popup is open.
  PopupPromoteNextSeason::Show(
      *next, [next] { Analytics::Send_NextSeasonPrompt(next->GetName(), false); },
      [next] {
        Analytics::Send_NextSeasonPrompt(next->GetName(), true);
        Open(next->GetID());
      });
}

void RunnerLibrary::CheckNewVersion() {
  if (!App::HasInternet()) return;
  // Checked at 1000, the query at 1600 has 1000 + 900 - 1600 = 300 seconds left and is skipped;
  // from 1900 on it is sent.
  const std::int64_t left = lastVersionCheck_ + kVersionCheckInterval - NetworkTime::NowTS();
  if (left > 0) return Log::Info("CheckNewVersion: Cached New Version Query... Left {}", left);
  // Noted before the reply comes, so a failed query also waits out the interval.
  lastVersionCheck_ = NetworkTime::NowTS();
  StartRoutine(CR_QueryVersion());
}

Routine RunnerLibrary::CR_QueryVersion() {
  const std::string url =
      fmt::format("{}?v={}&p={}&r={}", services::Get<services::Backend>().FunctionUrl("checkGameVersion"),
                  App::Version(), Platform::Current().Name(), NetworkTime::NowTS());
  if (Constants::VERBOSE()) Log::Info("Ask server for new version. Current:{} URL:{}", App::Version(), url);
  const HttpResponse response = co_await Http::Send({.url = url, .timeout = 20s});
  if (!response.Ok()) co_return Log::Warning("Server Version Check: Unable to check new version.");

  const std::string link = ReadUpdateLink(response.body);
  if (link.empty()) co_return;
  PopupQuestion::Show(
      "newVersion", "newVersionBody", [link] { VQApplication::OpenURL(link); },
      Owned(this, [this] { lastVersionCheck_ = NetworkTime::NowTS() + kVersionSnooze; }), "gameUpdateNow",
      "gameUpdateNotNow");
}

}  // namespace tidemates
