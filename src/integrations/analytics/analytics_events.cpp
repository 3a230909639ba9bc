// The senders. Those that read a feature's own state are in that feature's folder.
#include <cctype>

#include "core/app/app.h"
#include "core/app/player_prefs_ex.h"
#include "core/state/game.h"
#include "core/util/extensions.h"
#include "engine/base/strings.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"
#include "services/analytics/analytics.h"

namespace tidemates::Analytics {
namespace {

using Text = std::string_view;

// A list of one pair becomes an object with a single parameter. The value is Json, so callers can
// pass a text, a number or a truth value and its kind is kept.
void Send(Text name, const char* key, Json value) { ProcessEvent(name, {{key, std::move(value)}}); }

// An empty value drops the whole event, not just the parameter. Senders that call `Send` directly
// still post when their text is empty.
void SendUnlessEmpty(Text name, const char* key, Text value) {
  if (!value.empty()) Send(name, key, value);
}

// Takes out spaces only: "Gold Pack" becomes "GoldPack", while underscores and letter case stay.
std::string WithoutBlanks(Text text) { return ReplaceAll(text, " ", ""); }

// Whether the saved landmark lies past `step`; the tutorial's funnel events stop there.
bool TutorialReached(FTUE_Steps step) { return App::Game()->FTUE_Landmark() > static_cast<int>(step); }

// The currency is fixed, so `revenue` has to be an amount in US dollars. It goes out unscaled as a
// number, and `network` and `placement` travel as "ad_source" and "ad_unit_name".
Json AdParameters(Text format, Text network, Text placement, double revenue) {
  return {{"ad_platform", "AppLovin"}, {"ad_format", format}, {"ad_source", network},
          {"ad_unit_name", placement}, {"currency", "USD"},   {"value", revenue}};
}

// The event's own parameters are merged last and replace a payload value of the same key. Common
// parameters never replace a key that is there, so the order of precedence is own, competition,
// common.
void SendCompetition(Text name, const Json& own) {
  Json parameters = CreateCompetitionPayload();
  parameters.update(own);
  ProcessEvent(name, std::move(parameters));
}

// The price goes as text, so 25 is sent as "25". `content_id` stays Json because ticket events
// pass a number and the others a text.
void SendSpendTwin(Text name, Text content_type, Json content_id, int price) {
  ProcessEvent(name, {{"content_type", content_type}, {"content_id", content_id}, {"price", std::to_string(price)}});
}

}  // namespace

std::string_view CurrentPlace() {
  return U::SceneIs(Constants::SCENE_LAUNCH) || U::SceneIs(Constants::SCENE_LIBRARY) ? "home" : "narrative";
}

// Start and account.

void Send_SessionStart() { Send("session_start", "version", App::Version()); }
void Send_FirstOpen() { ProcessEvent("kestrelle_first_open"); }
void Send_TermsShown() { ProcessEvent("terms_shown"); }
void Send_TermsAccepted() { ProcessEvent("terms_accept"); }
void Send_FirebaseLogin(Text old_id, Text new_id) {
  ProcessEvent("firebaseid_changed", {{"old_id", old_id}, {"new_id", new_id}});
}
void Send_UserReset(Text deleted_id) { Send("user_reset", "deleted_id", deleted_id); }
void Send_AF_IDs(Text customer_id, Text previous_id) {
  ProcessEvent("af_ids", {{"cuid", customer_id}, {"fb_aid", previous_id}});
}
void Send_MonetizationPlatformInitialized(Text platform, Text related_id) {
  ProcessEvent("monetization_platform_initialized", {{"platform", platform}, {"relatedID", related_id}});
}
void Send_NoInternetAlertShow() { ProcessEvent("nointernet_show"); }
void Send_NoInternetAlertHide(double seconds) { Send("nointernet_hide", "duration", seconds); }
// Sent as a truth value, which the Firebase target writes as "True" or "False".
void Send_PushNotificationStatus(bool enabled) { Send("notification_status", "notifications_enabled", enabled); }
// The only sender here that names a target; the empty object is there because the target comes
// after the parameters.
void Send_TestFirebaseEvent() { ProcessEvent("test_firebase_event", Json::object(), Target::Firebase); }

// Diagnostics.

void Send_DeveloperLog(Text tag, Text info) {
  // Without a tag nothing is sent; an empty `info` does not stop the event.
  if (!tag.empty()) ProcessEvent("developer_log", {{"tag", tag}, {"info", info}});
}

// The first log line is written even for an empty tag, so such an alert still shows in the log.
// The event and the second log line need a tag.
void Send_DeveloperAlert(Text tag, Text info) {
  tidemates::Log::Info("<color=red>SendDeveloperAlert:{}:{}</color>", tag, info);
  if (tag.empty()) return;
  ProcessEvent("developer_alert", {{"env", Game::Deployment.DATABASE_URL()}, {"tag", tag}, {"info", info}});
  tidemates::Log::Info("<color=red>SendDeveloperAlert::{}::{}::{}</color>", tag, info, Game::Deployment.DATABASE_ENV());
}

// Posts even an empty error, unlike the sender for failed cloud saves below.
void Send_Error(Text error) { Send("reported_errors", "error", error); }
void Send_ExceptionSavingCloud(Text message) { SendUnlessEmpty("exception_saving", "message", message); }
void Send_NarrativeWarning(Text level_key, Text variable) {
  ProcessEvent("narrativeWarning", {{"keylevel", level_key}, {"variable", variable}});
}

// Tutorial.

void Send_FTUEEvent(Text name) {
  // The name is tested first, so any other event passes at every stage of the tutorial. Taps stop
  // only when the landmark is greater than this step; a landmark equal to it still lets them
  // through.
  if (name != "dialogue_tapped" || !TutorialReached(FTUE_Steps::STEP_014_CONTINUE_NARRATIVE)) ProcessEvent(name);
}

void Send_FTUEEvent_DialogueShown(Text line) {
  // The same limit as for taps, so shown and tapped lines stop together and their counts stay
  // comparable.
  if (TutorialReached(FTUE_Steps::STEP_014_CONTINUE_NARRATIVE)) return;
  constexpr std::size_t kMaxCharacters = 30;
  std::string dialogue;
  // Walks bytes but measures the text so far in characters, and ends when the next byte would make
  // it longer than the limit. The limit applies before filtering, so dropped punctuation uses it
  // up too: 30 commas followed by a word give an empty text.
  for (std::size_t at = 0; at < line.size() && Utf8Length(line.substr(0, at + 1)) <= kMaxCharacters; ++at) {
    // `char` may be signed, and `std::isalnum` is undefined for negative values other than EOF.
    const auto c = static_cast<unsigned char>(line[at]);
    // Only ASCII letters, digits, spaces and hyphens are kept. "Hi, Anna!" becomes "Hi Anna", and
    // both bytes of an "é" are dropped, so "café" becomes "caf".
    if ((c < 0x80 && std::isalnum(c) != 0) || c == ' ' || c == '-') dialogue += line[at];
  }
  // A line with nothing to keep, such as "?!", is still reported, with an empty text.
  Send("dialogue_shown", "dialogue", dialogue);
}

void Send_FTUEEvent_ChoiceShown(Text option_group, int group, bool premium) {
  // Choices have a later limit than lines, so they go on being reported after the dialogue events
  // have stopped.
  if (TutorialReached(FTUE_Steps::STEP_020_CHOOSE_ANSWER3)) return;
  // `premium` is sent as lower-case text. A truth value would reach Firebase as "True" or "False"
  // and split the parameter's values.
  ProcessEvent("choice_shown",
               {{"group", group}, {"optionsGroup", option_group}, {"premium", premium ? "true" : "false"}});
}
void Send_PlayerSetup(Text body) { Send("player_setup", "body", body); }

// Story.

void Send_EpisodeStart() { ProcessEvent("episode_start"); }
void Send_EpisodeExit() { ProcessEvent("episode_exit"); }
// Also reports to the attribution wrapper, so a caller that does this itself would report the
// episode there twice.
void Send_EpisodeCompleted() {
  ProcessEvent("episode_completed");
  AppsFlyerWrapper::Send_EpisodeComplete();
}
// The partner goes to the funnel only; the attribution call takes no argument.
void Send_SeasonCompleted(Text partner) {
  Send("season_completed", "partner_id", partner);
  AppsFlyerWrapper::Send_SeasonComplete();
}
void Send_NextSeasonPrompt(Text suggested_season, bool accepted) {
  ProcessEvent("next_season_prompted",
               {{"suggested_next_season", suggested_season}, {"did_follow_prompt", accepted ? "yes" : "no"}});
}
void Send_RestartEpisode(int ticket_cost) { Send("restart_episode", "ticket_cost", ticket_cost); }
void Send_RestartVolume(int ticket_cost) { Send("restart_volume", "ticket_cost", ticket_cost); }
void Send_RestartSeason() { ProcessEvent("restart_season"); }
// The three values are passed on as the texts they came as, with no parsing or check. The same
// holds for the winner, position and replay senders below.
void SendEliminatedStatus(Text episode_number, Text season, Text eliminated) {
  ProcessEvent("is_eliminated", {{"episode_number", episode_number}, {"season", season}, {"eliminated", eliminated}});
}
void SendWinnerStatus(Text episode_number, Text season, Text winner) {
  ProcessEvent("is_winner", {{"episode_number", episode_number}, {"season", season}, {"is_winner", winner}});
}
void SendWinningPosition(Text position, Text season) {
  ProcessEvent("winning_Position", {{"winning_Position", position}, {"season", season}});
}
void SendEvictionPopupReplayAction(Text episode_number, Text episode_name, Text season) {
  ProcessEvent("eviction_replay",
               {{"episode_number", episode_number}, {"episode_name", episode_name}, {"season", season}});
}

// Economy.

void Send_VirtualCurrencyEarn(Text currency, Text source, int quantity) {
  // Only the source loses its blanks; the currency name goes as given.
  ProcessEvent("earn_virtual_currency",
               {{"virtual_currency_name", currency}, {"value", quantity}, {"source_id", WithoutBlanks(source)}});
}

void Send_VirtualCurrencySpend(Text currency, Text item_name, int quantity) {
  const std::string item = WithoutBlanks(item_name);
  // Season and episode are read from the app at the moment of the call, so spending must be
  // reported before the player moves to another book or episode.
  ProcessEvent("spend_virtual_currency", {{"virtual_currency_name", currency},
                                          {"value", quantity},
                                          {"item_name", item},
                                          {"season", App::Book()},
                                          {"episode_name", App::GetEpisodeName()},
                                          {"episode_number", App::Game()->PlayingEpisodeGet(App::Book())}});
  // The flag marks a purchase that no spend has followed yet. The first spend posts the extra
  // event and clears the flag, so later spends send just the event above until the flag is set
  // again.
  if (!PlayerPrefsEx::IsSet(Constants::PREFS_IAP_PURCHASED)) return;
  Send_FirstSpendAfterPurchase(currency, item);
  PlayerPrefsEx::Set(Constants::PREFS_IAP_PURCHASED, false);
}

// Strips nothing itself. The call above passes an item name already without blanks, so a direct
// caller should do likewise to get matching names.
void Send_FirstSpendAfterPurchase(Text currency, Text item_name) {
  ProcessEvent("first_spend_after_purchase", {{"virtual_currency_name", currency}, {"item_name", item_name}});
}
void Send_QuestCompleted(int gem_reward) { Send("quest_completed", "gem_reward", gem_reward); }
void Send_SeasonalPopupViewed(Text key) { Send("seasonal_popup_impression", "key", key); }
void Send_SeasonalPopupClicked(Text key) { Send("seasonal_popup_clicked", "key", key); }
void Send_SocialAction(Text action) { Send("social_action", "social_action_id", action); }

// Store.

void Send_StoreTapProduct(Text product) { SendUnlessEmpty("store_tap_product", "product", product); }
void Send_PurchaseCompleted(Text product) { Send("purchase_completed", "product", product); }

// One call posts two events under different names, so a total should count only one of them.
void Send_TransactionIAP(Text id, Text transaction_id, Text validated_date, Text validated_transaction_id,
                         Text validated_price, Text currency_code) {
  ProcessEvent("transactionIAP", {{"id", id},
                                  {"transactionID", transaction_id},
                                  {"validatedPurchaseDate", validated_date},
                                  {"validatedTransactionID", validated_transaction_id},
                                  {"validatedPrice", validated_price},
                                  {"validatedCountryCode", currency_code}});
  // The service's own purchase event, which takes no common parameters. It leaves, as the funnel's do, from the
  // commit that holds the purchase.
  SendToService("purchase", {{"currency", currency_code},
                             {"value", validated_price},
                             {"transaction_id", transaction_id},
                             {"item_id", id},
                             {"item_name", "IAP"}});
}

void Send_PurchaseNotCompleted(Text reason) { SendUnlessEmpty("purchase_not_completed", "reason", reason); }
void Send_BeOutOfTickets() { ProcessEvent("be_out_of_tickets"); }
void Send_WebshopBannerImpression() { ProcessEvent("webshop_banner_impression"); }
void Send_WebshopBannerClick() { ProcessEvent("webshop_banner_click"); }
// The capital letter belongs to the name: Firebase tells event names apart by case, so changing it
// would start a new event.
void SendIapInitiated(Text product) { Send("iap_Initiated", "product_identifier", product); }
void SendIapComplted(Text product) { Send("iap_Completed", "product_identifier", product); }
void SendIapCancelled(Text product) { Send("iap_Cancelled", "product_identifier", product); }

// Wardrobe.

void Send_OpenWardrobe() { Send("open_wardrobe", "from", CurrentPlace()); }

void Send_WardrobePurchasePopup(const std::vector<std::string>& items, int total_price) {
  // An empty list sends nothing, not even the price.
  if (items.empty()) return;
  Json parameters;
  // Keys count from 1, so two items give "item1" and "item2" in the order of the list.
  for (std::size_t i = 0; i < items.size(); ++i) parameters[fmt::format("item{}", i + 1)] = items[i];
  parameters["totalPrice"] = total_price;
  ProcessEvent("wardrobe_purchase_popup", std::move(parameters));
}

void Send_WardrobePurchaseCompleted() { ProcessEvent("wardrobe_purchase_completed"); }
void Send_WardrobePurchaseCanceled() { ProcessEvent("wardrobe_purchase_canceled"); }
// The outfits are not compared; a call with two equal ones is reported as well.
void Send_ChangeOutfit(Text before, Text after) {
  ProcessEvent("outfit_changed", {{"outfit_start", before}, {"outfit_end", after}});
}

// Ads.

// An ad that was shown stays shown, whatever becomes of its reward.
void Send_AdImpression(Text format, Text network, Text placement, double revenue) {
  ProcessOutrightEvent("ad_impression", AdParameters(format, network, placement, revenue));
}
void Send_AdView(Text type, Text placement, Text state, Text network) {
  // An empty network is sent as "unknown", so the parameter always has a value.
  ProcessOutrightEvent("ad_view", {{"ad_type", type},
                                   {"ad_name", placement},
                                   {"ad_state", state},
                                   {"ad_network", network.empty() ? "unknown" : network}});
}
// Carries the same parameters as "ad_impression" with the format fixed. If both are sent for one
// ad, its revenue appears under both names and must not be added up.
void Send_AdInterstitialPaid(Text network, Text placement, double revenue) {
  ProcessOutrightEvent("ad_interstitial_paid", AdParameters("Interstitial", network, placement, revenue));
}

// Downloads.

void Send_DownloadStarted(Text content_type) { Send("download_started", "contentType", content_type); }
void Send_DownloadFinished(Text content_type) { Send("download_finished", "contentType", content_type); }
void Send_DownloadShown() { ProcessEvent("download_shown"); }
void Send_DownloadAccepted() { ProcessEvent("download_accepted"); }

// The competition.

std::string_view CompScreenTabToId(int tab) {
  constexpr Text kIds[] = {"comp_promo", "comp_reg", "comp_progress"};
  // Tab 1 gives "comp_promo" and tab 3 "comp_progress"; 0, 4 or a negative tab gives
  // "comp_missing" instead of reading outside the array. The returned view points to a literal and
  // stays valid.
  return tab >= 1 && tab <= std::ssize(kIds) ? kIds[tab - 1] : "comp_missing";
}

void Send_CompIconTap(Text campaign_type) { SendCompetition("comp_icon_tap", {{"campaign_type", campaign_type}}); }
void Send_CompEarnToken(int tokens, Text source) {
  SendCompetition("comp_earn_token", {{"tokensEarned", tokens}, {"source", source}});
}
// Adds the "comp_" prefix itself: "reg" gives "comp_reg_shown". An id from `CompScreenTabToId`
// already has the prefix and would get it twice.
void Send_CompScreenShow(Text screen_id) { SendCompetition(fmt::format("comp_{}_shown", screen_id), Json::object()); }
// Tab 2 gives "comp_reg_response", and an unknown tab "comp_missing_response".
void Send_CompScreenResponse(int tab, Text action) {
  SendCompetition(fmt::format("{}_response", CompScreenTabToId(tab)), {{"action", action}});
}
void Send_CompEmailRegistered(bool marketing_opt_in, std::string entry) {
  // It goes only once the entry has landed, so it tells of a registered player.
  Json parameters = CreateCompetitionPayload();
  parameters.update({{"opt_in_marketing", marketing_opt_in}});
  // The payload is built before the entry lands and may still say false, so the value is set to
  // what will hold when the event leaves. A payload without the key does not gain one.
  if (parameters.contains("registered")) parameters["registered"] = true;
  // `ProcessEvent` has no way to pass `awaits`, so the event is put together by hand and needs its
  // common parameters added here. They come last and leave the values above as they are.
  AddCommonParams(parameters);
  SendEvent({.name = "comp_email_registered", .parameters = std::move(parameters), .awaits = std::move(entry)});
}

// Twins of the attribution events.

void Send_AF_CharacterCustomizationGemsSpent(Text content_type, Text content_id, int price) {
  SendSpendTwin("af_character_customization_gems_spent", content_type, content_id, price);
}
void Send_AF_ChoiceGemsSpent(Text content_id, int price) {
  SendSpendTwin("af_choice_gems_spent", "choice", content_id, price);
}
// The id is a number here and is sent as one, while the other spend twins send a text.
void Send_AF_TicketSpent(Text content_type, int content_id, int price) {
  SendSpendTwin("af_ticket_spent", content_type, content_id, price);
}
// This twin and those below post to the funnel only and do not call the attribution wrapper.
void Send_AF_ChoiceSelected(Text content_id) { Send("af_choice_selected", "content_id", content_id); }
void Send_AF_QuestCompleted(Text content_id) { Send("af_quest_completed", "content_id", content_id); }
void Send_AF_AppOpened() { ProcessEvent("af_app_opened"); }
void Send_AF_StorePageViewed() { ProcessEvent("af_storepage_viewed"); }
void Send_AF_EpisodeComplete() { ProcessEvent("af_episode_complete"); }
void Send_AF_SeasonComplete() { ProcessEvent("af_season_complete"); }

}  // namespace tidemates::Analytics
