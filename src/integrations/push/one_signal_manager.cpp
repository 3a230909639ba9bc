/*
 * Reports the player's progress, balances and purchases to the push service as tags and triggers,
 * and acts on clicks in its messages. Setup is a chain: Init waits for the transparency check,
 * then for the accepted terms, and Initialize then starts the service and subscribes to the game's
 * events. From there the handlers gather values in the Outbox, and Take turns a report into one
 * call to the service. The login and the push token bypass the Outbox.
 */
#include "integrations/push/one_signal_manager.h"

#include "core/app/app.h"
#include "core/launch/runner_launch.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/items/game_item.h"
#include "economy/store/iap.h"
#include "economy/store/popup_store.h"
#include "economy/store/shop_config.h"
#include "engine/base/format.h"
#include "engine/base/outbox.h"
#include "engine/base/strings.h"
#include "home/library/runner_library.h"
#include "integrations/consent/user_consent.h"
#include "online/backend/firebase_manager.h"
#include "services/push/push.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {
namespace {

using Tags = services::Push::Tags;

constexpr Seconds kTokenInterval = 2s;
constexpr Seconds kTokenLimit = 120s;
// The service has loaded the user's stored tags by then.
constexpr Seconds kDefaultTagsDelay = 60s;
constexpr std::string_view kPurchaseAction = "purchase_clicked_";
constexpr std::string_view kRewardAction = "reward_gems_";
constexpr int kMaxRewardGems = 99;

services::Push& Service() { return services::Get<services::Push>(); }

constexpr char kService[] = "push";

void LogTag(std::string_view key, std::string_view value) {
  Log::Info("ONESIGNAL: Adding User Tag KVP of {}:{}", key, value);
}

// Anything but an object gives no tags, so Take can ask for a section that a report does not have.
Tags TagsOf(const Json& object) {
  Tags tags;
  if (!object.is_object()) return tags;
  for (const auto& [key, value] : object.items()) tags[key] = AsText(value).value_or("");
  return tags;
}

// What one frame tells the service goes as one report, from the frame's commit: a kill cannot keep some of an
// action's tags from it and let others through.
// Until the service is set up, with the player's consent, nothing is sent or kept.
bool serving = false;

// A key set twice within one report keeps the later value: gems of 50 and then 40 are sent as 40.
void Gather(const char* kind, const std::string& key, const std::string& value) {
  if (serving) Outbox::Gather(kService, [&](Json& body) { body[kind][key] = value; });
}

// A count goes up from the tags as the service holds them when it takes the report.
bool Take(const Report& report) {
  Tags tags = TagsOf(Member(report.body, "tags"));
  for (const auto& [counter, times] : TagsOf(Member(report.body, "counts"))) {
    // A stored tag of "4" and a count of 2 give "6". A tag that is absent or no number counts as
    // 0.
    tags[counter] = std::to_string(ParseInt(times).value_or(1) + ParseInt(Service().GetTags()[counter]).value_or(0));
  }
  return Service().Send(report.id, tags, TagsOf(Member(report.body, "triggers")));
}

// Returns whether there was a token, which tells the callers whether to go on waiting. An empty
// token is not passed on.
bool HandOverToken() {
  const std::string token = Service().Token();
  if (!token.empty()) FirebaseManager::UpdatePushToken(token);
  return !token.empty();
}

// Reads the game's state at the time of the call, so new purchase facts must be in that state
// first.
Tags PurchaseTags() {
  Game& game = *App::Game();
  return {{"payer", FormatValue(game.Payer())},
          {"last_purchased_productId", game.LastPurchasedProductId()},
          {"last_purchase_date", game.TimeLastPurchase()},
          {"last_purchase_value_USD", FormatValue(game.LastPurchaseValueInUsd())},
          {"total_spent_USD", FormatValue(game.IAPTotalPurchaseValue())},
          {"total_purchase_count", std::to_string(game.IAPPurchaseCount())}};
}

Routine CR_RefreshPurchaseTags() {
  try {
    // The facts are fetched before PurchaseTags reads them. If that fails, no tags are added.
    co_await App::Game()->FetchUserStatus();
  } catch (const std::exception& error) {
    co_return Log::Warning("ONESIGNAL: The purchase facts could not be fetched: {}", error.what());
  }
  OneSignalManager::AddUserTags(PurchaseTags());
}

void BuyFromMessage(const std::string& action_id) {
  // "purchase_clicked_gems_10" asks for the product "gems_10". With nothing after the prefix, no
  // purchase starts.
  const std::string product(WithoutPrefix(action_id, kPurchaseAction));
  if (product.empty()) return Log::Warning("ONESIGNAL: Unable to parse product ID from action: {}", action_id);
  App::IAP()->DoBuyConsumableAsync(product);
  Log::Info("ONESIGNAL: Dynamic purchase initiated for product ID: {}", product);
}

void RewardFromMessage(const std::string& action_id) {
  const std::optional<int> gems = ParseInt(WithoutPrefix(action_id, kRewardAction));
  if (!gems) return Log::Warning("ONESIGNAL: Unable to parse gems number from action: {}", action_id);
  // "reward_gems_25" grants 25. 0 and 99 are still accepted, while 100 is refused before anything
  // is granted.
  if (*gems < 0 || *gems > kMaxRewardGems) return Log::Warning("ONESIGNAL: Unable to reward reward gems of {}.", *gems);
  OneSignalManager::AddUserTag("last_gems_claimed_date", std::to_string(NetworkTime::NowTS()));
  App::Game()->ItemAdd(GameItem(GameItemType::gems, *gems), "");
  App::Game()->Save();
}

}  // namespace

REGISTER_COMPONENT(OneSignalManager);

void OneSignalManager::Describe(Schema<OneSignalManager>& schema) { schema.Field("appId", &OneSignalManager::appId_); }

void OneSignalManager::Init() {
  Service().SetVerboseLogging(true);
  // Demanded before the service is initialized; OnTermsAccepted gives the consent.
  Service().SetConsentRequired(true);
  RunnerLaunch::OnTransparencyChecked.Subscribe(this, &OneSignalManager::OnTransparencyChecked);
}

void OneSignalManager::OnTransparencyChecked() {
  Log::Info("ONESIGNAL: OnTransparencyChecked called.");
  // This step and the next each unsubscribe when they run, so a repeated event cannot set up the
  // service twice.
  RunnerLaunch::OnTransparencyChecked.Unsubscribe(this);
  UserConsent::TermsAccepted.Subscribe(this, [this] { OnTermsAccepted(); });
}

void OneSignalManager::OnTermsAccepted() {
  Log::Info("ONESIGNAL: OnTermsAccepted called.");
  // Consent is passed on before Initialize, which starts the service.
  Service().SetConsentGiven(true);
  UserConsent::TermsAccepted.Unsubscribe(this);
  Initialize();
}

void OneSignalManager::Initialize() {
  Log::Info("ONESIGNAL: Initialize called.");
  Service().Initialize(appId_);
  Service().subscription_changed.Subscribe(this, &OneSignalManager::OnPushSubscriptionStateChanged);
  Service().in_app_message_clicked.Subscribe(this, &OnInAppMsgClick);
  // Has to be true before FollowTheGame, because Gather drops whatever the handlers offer until
  // then.
  serving = true;
  // Registered under the same name that Gather uses, which is how the gathered reports reach Take.
  Outbox::Serve(kService, &Take);
  FollowTheGame();
  OnInitialized.Raise();
}

void OneSignalManager::FollowTheGame() {
  FirebaseManager::OnFBIDChanged.Subscribe(this, &UserLogIn);
  NarrativeCanvas::OnEpisodeStarted.Subscribe(this, &HandleOnEpisodeStarted);
  NarrativeCanvas::OnEpisodeComplete.Subscribe(this, &HandleEpisodeComplete);
  Game::OnTicketsChange.Subscribe(this, [](int tickets) { AddUserTag("tickets", std::to_string(tickets)); });
  Game::OnGemsChange.Subscribe(this, [](int gems) { AddUserTag("gems", std::to_string(gems)); });
  PopupStore::OnStoreOpened.Subscribe(this, [](bool opened) {
    // A bool is formatted as "true" or "false", so an event with false resets both the tag and the
    // trigger.
    AddUserTag("store_opened", fmt::format("{}", opened));
    AddTrigger("store_page_visit", fmt::format("{}", opened));
  });
  // Started as a routine because the handler waits a minute before its last step.
  IAP::onKilnPurchasingInitialized.Subscribe(this, [this] { StartRoutine(HandleOnKilnPurchasingInitialized()); });
  IAP::onPurchase.Subscribe(this, &HandlePurchaseComplete);
  RunnerLibrary::OnAllPopupsFinished.Subscribe(this, [] {
    Log::Info("ONESIGNAL: home_screen_visit: true");
    AddTrigger("home_screen_visit", "true");
  });
}

void OneSignalManager::UserLogIn(const std::string& user_id) {
  Log::Info("ONESIGNAL: User Login, ID: {}", user_id);
  Service().Login(user_id);
  // The token may have arrived before this user did.
  HandOverToken();
}

void OneSignalManager::OnPushSubscriptionStateChanged() {
  Log::Info("ONESIGNAL: The push subscription changed.");
  // Polls only if the token is not there yet.
  if (!HandOverToken()) StartRoutine(WaitToUpdateToken());
}

Routine OneSignalManager::WaitToUpdateToken() {
  // Checks every 2 seconds from 0 to 118, which makes 60 tries before giving up.
  for (Seconds elapsed{}; elapsed < kTokenLimit; elapsed += kTokenInterval) {
    if (HandOverToken()) co_return Log::Info("ONESIGNAL: Found a push token.");
    Log::Info("ONESIGNAL: Waiting for push token...");
    co_await Wait(kTokenInterval);
  }
  Log::Info("ONESIGNAL: Timed out waiting for push token");
}

std::string OneSignalManager::GetFormattedEpisodeName(int season, int episode) {
  // Season 1, episode 3 gives "S01_E03".
  return fmt::format("S{:02}_E{:02}", season, episode);
}

void OneSignalManager::HandleOnEpisodeStarted(int season, int episode) {
  Log::Info("ONESIGNAL: HandleOnEpisodeChange: S{} - S: {}", season, episode);
  // Episode 0 is not reported at all.
  if (episode == 0) return;
  const std::string name = GetFormattedEpisodeName(season, episode);
  // The trigger and the tag share this key but not the value: the trigger is "true", the tag holds
  // the episode's name.
  AddTrigger("episode_started", "true");
  AddTrigger("on_episode_started", name);
  AddUserTag("episode_started", name);
  AddUserTag("current_season", std::to_string(season));
}

void OneSignalManager::HandleEpisodeComplete(int season, int episode) {
  AddUserTag("episode_completed", GetFormattedEpisodeName(season, episode));
}

void OneSignalManager::HandlePurchaseComplete(const std::string& product_id) {
  Log::Info("ONESIGNAL: HandlePurchaseComplete called.");
  Tags tags = PurchaseTags();
  for (const auto& [key, value] : tags) LogTag(key, value);
  // The event is also raised for a purchase that granted nothing, which the state store does not record.
  std::string counter;
  // Only a purchase that the game recorded under the same formatted id raises a product counter.
  // The tags are sent in either case.
  if (const std::string recorded = App::Game()->LastPurchasedProductId();
      recorded == IAP::GetFormattedProductID(product_id)) {
    counter = "productID_" + recorded;
  }
  // Checked here because the code below calls the Outbox directly and not through Gather.
  if (!serving) return;
  Outbox::Gather(kService, [&](Json& body) {
    for (const auto& [key, value] : tags) body["tags"][key] = value;
    // Adds to the count already in this report, so two purchases of one product gathered together
    // arrive as 2. Gather would overwrite the first.
    if (!counter.empty()) body["counts"][counter] = AsInteger(Member(Member(body, "counts"), counter)).value_or(0) + 1;
  });
}

void OneSignalManager::HandlePopupInboxClosed() {
  Log::Info("ONESIGNAL: HandlePopupInboxClosed called.");
  // Runs on the manager, so the routine does not depend on the popup that has just closed.
  App::OneSignal()->StartRoutine(CR_RefreshPurchaseTags());
}

Routine OneSignalManager::HandleOnKilnPurchasingInitialized() {
  Log::Info("ONESIGNAL: OnKilnPurchasingInitialized.");
  // Localized prices are read from the purchasing code, so this waits for the event that it is
  // initialized.
  AssignProductPricingTags();
  co_await Wait(kDefaultTagsDelay);
  Tags tags = Service().GetTags();
  for (const char* key : {"store_opened", "payer"}) {
    // Only an empty or absent tag gets the default, so a player already marked as "true" keeps
    // that mark.
    if (tags[key].empty()) Service().AddTag(key, "false");
  }
}

void OneSignalManager::AssignProductPricingTags() {
  for (const auto& item : App::ShopConfig()->GetItemList()) {
    AddUserTag("z_product_localized_cost_" + IAP::GetFormattedProductID(item->uid),
               App::IAP()->GetLocalizedText(item->uid));
  }
}

void OneSignalManager::OnInAppMsgClick(const std::string& action_id) {
  if (action_id.empty()) return;
  Log::Info("ONESIGNAL: Click event detected. {}", action_id);
  // The two prefixes exclude each other, so one click leads to a purchase or a reward, never both.
  // Other actions are only logged.
  if (action_id.starts_with(kPurchaseAction)) BuyFromMessage(action_id);
  if (action_id.starts_with(kRewardAction)) RewardFromMessage(action_id);
}

void OneSignalManager::AddTrigger(const std::string& key, const std::string& value) {
  Log::Info("ONESIGNAL: Adding trigger KVP of {}:{}", key, value);
  Gather("triggers", key, value);
}

// Tags tell of the player's state, so they leave from the commit that holds it.
void OneSignalManager::AddUserTag(const std::string& key, const std::string& value) {
  LogTag(key, value);
  Gather("tags", key, value);
}

void OneSignalManager::AddUserTags(const Tags& tags) {
  for (const auto& [key, value] : tags) {
    LogTag(key, value);
    Gather("tags", key, value);
  }
}

}  // namespace tidemates
