/*
 * Brings up attribution in stages and carries in-app events and ad revenue to it through the
 * outbox. The transparency check leads to the subscriptions on the backend's ids, and the first
 * instance id that comes with a player id starts the service; later ones just refresh the customer
 * id. The static senders post a named report and then send its analytics twin, while ad revenue is
 * posted without a name. Take receives both kinds back from the outbox and tells them apart by
 * that name.
 */
#include "integrations/attribution/apps_flyer_wrapper.h"

#include "core/app/constants.h"
#include "core/app/player_prefs_ex.h"
#include "core/launch/runner_launch.h"
#include "economy/ads/ads_manager.h"
#include "engine/base/outbox.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_sdk.h"
#include "online/backend/firebase_manager.h"
#include "services/attribution/attribution.h"

namespace tidemates {
namespace {

using Text = std::string_view;
using Values = services::Attribution::Values;

// Shared by the static senders, which have no component to ask; OnStarted copies it from the
// settings component.
bool is_debug = false;

Values Content(Text id) { return {{"af_content_id", std::string(id)}}; }

// The values are text throughout, so the price is converted: Spend("choice", "c7", 30) yields
// af_price "30".
Values Spend(Text type, Text id, int price) {
  return {
      {"af_content_type", std::string(type)}, {"af_content_id", std::string(id)}, {"af_price", std::to_string(price)}};
}

constexpr char kService[] = "attribution";

// A report that fails must not disturb the purchase or the choice that it tells of: it is dropped.
bool Take(const Report& report) {
  const Json& body = report.body;
  const std::string name = AsText(Member(body, "name")).value_or("");
  try {
    auto& attribution = services::Get<services::Attribution>();
    const auto values = Member(body, "values").is_object() ? Member(body, "values").get<Values>() : Values();
    // Reports from RevenueForwarder carry no "name" member, so an empty name marks ad revenue. An
    // event must therefore have a non-empty name, or it would be logged as revenue with blank
    // network and currency and an amount of 0.
    if (name.empty()) {
      attribution.LogAdRevenue(
          {AsText(Member(body, "network")).value_or(""),
           static_cast<int>(AsInteger(Member(body, "mediation_network")).value_or(0)),
           AsText(Member(body, "currency")).value_or(""), AsNumber(Member(body, "revenue")).value_or(0)},
          values, report.id);
    } else {
      attribution.SendEvent(name, values, report.id);
    }
  } catch (const std::exception& error) {
    Log::Debug("--- {} was not sent: {}", name.empty() ? "ad revenue" : name, error.what());
  }
  return true;
}

// It leaves from the commit that holds the purchase or the choice; its twin goes through the analytics funnel, from
// the same commit.
void Send(const std::string& name, const Values& values, const Action& send_twin) {
  if (is_debug) return;
  try {
    Outbox::Post(kService, {{"name", name}, {"values", values}});
    // Runs after the post and inside the same try: when posting throws, the twin is skipped too,
    // so analytics does not count an event that attribution never got.
    send_twin();
  } catch (const std::exception& error) {
    Log::Debug("--- {} was not sent: {}", name, error.what());
  }
}

// The revenue of an ad that was shown is true whatever becomes of its reward: it leaves from the commit of the frame
// in which the ad network paid it, not from the reward's, and at once when that commit cannot be written.
auto RevenueForwarder(const char* event_name) {
  // The returned handler outlives this call and keeps only the pointer to event_name, so the name
  // must be a string literal or live as long.
  return [event_name](const std::string& network, int mediation_network, double revenue, const std::string& currency,
                      const std::string& ad_unit) {
    Log::Info("--- {} {} {} {} {} {} ---", event_name, network, mediation_network, revenue, currency, ad_unit);
    Outbox::PostOutright(kService, {{"network", network},
                                    {"mediation_network", mediation_network},
                                    {"currency", currency},
                                    {"revenue", revenue},
                                    {"values", Values{{"ad_unit", ad_unit}}}});
  };
}

// PopupOptionsTC::OnContinue writes this flag from the same toggle as PREFS_TC_OPT_OUT_DATA, but
// under its own key. Initialize passes the two on as separate arguments.
bool AnonymizedByTerms() { return PlayerPrefsEx::IsSet(Constants::PREFS_TC_OPT_OUT_DATA_POPUP); }

}  // namespace

REGISTER_COMPONENT(AppsFlyerWrapper);

void AppsFlyerWrapper::Describe(Schema<AppsFlyerWrapper>& schema) {
  schema.Field("appsFlyer", &AppsFlyerWrapper::appsFlyer_);
}

void AppsFlyerWrapper::OnStarted() {
  if (!appsFlyer_) appsFlyer_ = GetComponent<AppsFlyerSdk>();
  // Leaving here means that neither the outbox handler nor the launch subscription is set up, so
  // the later steps can use appsFlyer_ without checking it.
  if (!appsFlyer_) return Log::Error("AppsFlyerWrapper -> AppsFlyerObjectScript reference not found");
  is_debug = appsFlyer_->IsDebug();
  Outbox::Serve(kService, &Take);
  RunnerLaunch::OnTransparencyChecked.Subscribe(this, &AppsFlyerWrapper::OnTransparencyChecked);
}

void AppsFlyerWrapper::OnTransparencyChecked() {
  Log::Info("--- AppsFlyerWrapper OnTransparencyChecked");
  // The check is needed once; dropping the subscription keeps a repeated signal from subscribing
  // to the backend's events a second time.
  RunnerLaunch::OnTransparencyChecked.Unsubscribe(this);
  FirebaseManager::OnInstanceId.Subscribe(this, &AppsFlyerWrapper::OnInstanceId);
  FirebaseManager::OnFBIDChanged.Subscribe(this, &AppsFlyerWrapper::OnNewCUID);
}

bool AppsFlyerWrapper::CheckDependencies() { return !FirebaseManager::PlayerId().empty(); }

// The instance id serves merely as a signal that the backend has answered. If there is no player
// id yet, nothing happens and the next signal tries again.
void AppsFlyerWrapper::OnInstanceId(const std::string& /*instance_id*/) {
  if (CheckDependencies()) Initialize();
}

void AppsFlyerWrapper::Initialize() {
  currentCUID_ = FirebaseManager::PlayerId();
  Log::Info("--- AppsFlyerWrapper Initialize: {}", currentCUID_);
  // The exchange returns the old value, so the first call sees false and goes on, while later
  // calls see true and just pass on the id. The flag is already set before the start-up below
  // runs, so that start-up is attempted once per component and the ad revenue handlers are not
  // subscribed twice, which would report revenue double.
  if (std::exchange(initComplete_, true)) return appsFlyer_->SetNewCustomerID(AnonymizedByTerms(), currentCUID_);

  Guarded("the attribution start-up", [this] {
    appsFlyer_->Initialize(PlayerPrefsEx::IsSet(Constants::PREFS_TC_OPT_OUT_DATA), AnonymizedByTerms(), currentCUID_);
    // "FIRST_SET" takes the place of the previous id, which OnNewCUID passes in this position.
    Analytics::Send_AF_IDs(currentCUID_, "FIRST_SET");
    Analytics::Send_MonetizationPlatformInitialized("AppsFlyer", currentCUID_);
  });
  ForwardAdRevenue();
}

void AppsFlyerWrapper::ForwardAdRevenue() {
  AdsManager::OnInterstitialAdRevenuePaid.Subscribe(this, RevenueForwarder("OnInterstitialAdRevenuePaid"));
  AdsManager::OnRewardedAdRevenuePaid.Subscribe(this, RevenueForwarder("OnRewardedAdRevenuePaid"));
}

void AppsFlyerWrapper::OnNewCUID(const std::string& new_id) {
  // Before the start-up a change can be ignored, because Initialize reads the current player id
  // itself. An unchanged id is ignored so that analytics gets no report of a change from an id to
  // itself.
  if (!initComplete_ || new_id == currentCUID_) return;
  appsFlyer_->SetNewCustomerID(AnonymizedByTerms(), new_id);
  Analytics::Send_AF_IDs(new_id, currentCUID_);
  // Updated last, because the report above needs the old id: a change from "A" to "B" sends ("B",
  // "A") and then stores "B".
  currentCUID_ = new_id;
}

void AppsFlyerWrapper::Send_CharacterCustomizationGemsSpent(Text type, Text id, int price) {
  // Capturing by reference is sound here because Send calls the twin before it returns and does
  // not keep it.
  Send("spend_gems_closet", Spend(type, id, price),
       [&] { Analytics::Send_AF_CharacterCustomizationGemsSpent(type, id, price); });
}

void AppsFlyerWrapper::Send_ChoiceGemsSpent(Text id, int price) {
  Send("spend_gems_choice", Spend("choice", id, price), [&] { Analytics::Send_AF_ChoiceGemsSpent(id, price); });
}

void AppsFlyerWrapper::Send_TicketSpent(Text content, int id, int price) {
  // The report needs the id as text, while the analytics twin takes the number.
  Send("spend_tickets", Spend(content, std::to_string(id), price),
       [&] { Analytics::Send_AF_TicketSpent(content, id, price); });
}

void AppsFlyerWrapper::Send_ChoiceSelected(Text id) {
  Send("choice_selected", Content(id), [&] { Analytics::Send_AF_ChoiceSelected(id); });
}

void AppsFlyerWrapper::Send_QuestCompleted(Text id) {
  Send("quest_completed", Content(id), [&] { Analytics::Send_AF_QuestCompleted(id); });
}

void AppsFlyerWrapper::Send_AppOpened() { Send("app_opened", {}, &Analytics::Send_AF_AppOpened); }
void AppsFlyerWrapper::Send_StorepageViewed() { Send("storepage_viewed", {}, &Analytics::Send_AF_StorePageViewed); }
void AppsFlyerWrapper::Send_EpisodeComplete() { Send("episode_complete", {}, &Analytics::Send_AF_EpisodeComplete); }
void AppsFlyerWrapper::Send_SeasonComplete() { Send("season_complete", {}, &Analytics::Send_AF_SeasonComplete); }

}  // namespace tidemates
