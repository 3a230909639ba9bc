// The funnel through which the game reports what the player does, with one sender an event.
//
// The funnel adds the parameters that describe the player's state and posts the event at once. Nothing is stored: an
// event sent before the backend has a user is lost.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/ref.h"

namespace tidemates {

class PopupStore;
enum class FTUE_Steps;
namespace KestrelleAnalytics {
class IAnalyticsTarget;
}

namespace Analytics {

// Where a currency came from, or what it was spent on.
inline constexpr char ITYPE_CLOSET[] = "CLOSET";
inline constexpr char ITYPE_RESTARTEPISODE[] = "RESTARTEPISODE";
inline constexpr char ITYPE_RESTARTVOLUME[] = "RESTARTVOLUME";
inline constexpr char ISOURCE_ENDOFDAY[] = "REWARDENDOFDAY";
inline constexpr char ISOURCE_GAMEUPDATE[] = "GAMEUPDATE";
inline constexpr char ISOURCE_INBOX[] = "INBOX";
inline constexpr char ISOURCE_INBOX_GIFT[] = "INBOX_Gift";
inline constexpr char ISOURCE_INBOX_SANLO[] = "INBOX_Sanlo";
inline constexpr char ISOURCE_NEWDAY[] = "REWARDNEWDAY";
inline constexpr char ISOURCE_REWARDDAILY[] = "REWARDDAILY";
inline constexpr char ISOURCE_REWARDQUEST[] = "REWARDQUEST";
inline constexpr char ISOURCE_SESONALGIFT[] = "REWARDSEOSONALGIFT";
inline constexpr char ISOURCE_SHARE[] = "REWARDSHARE";
inline constexpr char ISOURCE_SPINWHEEL[] = "REWARDSPINWHEEL";
inline constexpr char ISOURCE_UNLOCKEPISODE[] = "UNLOCKEPISODE";
inline constexpr char SOURCE_HOME_REWARDED_AD[] = "HOME_REWARDED_AD";
inline constexpr char EPISODE_END_REWARDS[] = "EPISODE_END_REWARDS";

inline constexpr char DEVELOPER_TAG_INCOMPLETE_VARS_DOWNLOADED[] = "incomplete_vars";
inline constexpr char DEVELOPER_TAG_SAVE_LEVEL_VARS[] = "save_level_vars";
inline constexpr char DEVELOPER_TAG_MISSING_PLAYERNAME[] = "missing_playername";
inline constexpr char DEVELOPER_TAG_ERROR_LOADING_NARRATIVE[] = "error_loading_narrative";
inline constexpr char DEVELOPER_TAG_ERROR_LOADING_BOOK[] = "error_loading_book";
inline constexpr char DEVELOPER_TAG_ERROR_LOADING_CUTSCENE[] = "error_loading_cutscene";
inline constexpr char DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED[] = "remote_config_malformed";

// Kinds of destination, as flags.
enum class Target { None = 0, Firebase = 1, Clevertap = 2, All = 3 };

struct EventData {
  std::string name;
  // An object of texts, numbers and truth values.
  Json parameters;
  Target target = Target::All;
  // Empty, or what the event waits for in the outbox (engine/base/outbox.h) before it may leave.
  std::string awaits;
  // Whether it is an outright report there, true whatever becomes of the frame's commit, as an ad's.
  bool outright = false;
};

// The funnel.

// Calls `Initialized` once the backend is running and connected.
void Init();
void Initialized();
void AddTarget(std::unique_ptr<KestrelleAnalytics::IAnalyticsTarget> target);
void CleanInstance();

void ProcessEvent(std::string_view name, Json parameters = Json::object(), Target target = Target::All);
// Of what happened outside the device, such as an ad that was shown: it leaves even if the frame's commit cannot be
// written.
void ProcessOutrightEvent(std::string_view name, Json parameters);
// A key that is already there keeps its value.
void AddCommonParams(Json& parameters);
void SendEvent(EventData data);
// To the analytics service itself, as it stands: no target's rules and no common parameters.
void SendToService(std::string name, Json parameters);

void Log(std::string_view text);
void Warn(std::string_view text);
// Whether the analytics service would take the name; the funnel itself does not ask.
bool ValidateParameterName(std::string_view name);

// Start and account.

void Send_SessionStart();
void Send_FirstOpen();
void Send_TermsShown();
void Send_TermsAccepted();
void Send_FirebaseLogin(std::string_view old_id, std::string_view new_id);
void Send_UserReset(std::string_view deleted_id);
void Send_AF_IDs(std::string_view customer_id, std::string_view previous_id);
void Send_MonetizationPlatformInitialized(std::string_view platform, std::string_view related_id);
void Send_NoInternetAlertShow();
void Send_NoInternetAlertHide(double seconds);
void Send_PushNotificationStatus(bool enabled);
void Send_TestFirebaseEvent();

// Diagnostics.

void Send_DeveloperLog(std::string_view tag, std::string_view info);
void Send_DeveloperAlert(std::string_view tag, std::string_view info);
void Send_Error(std::string_view error);
void Send_ExceptionSavingCloud(std::string_view message);
void Send_NarrativeWarning(std::string_view level_key, std::string_view variable);

// Tutorial.

// Only a step beyond the saved landmark is sent; it then becomes the landmark.
void Send_FTUE(FTUE_Steps step);
// "dialogue_tapped" and the lines are sent up to the first answer of the first episode, the choices up to its last.
void Send_FTUEEvent(std::string_view name);
void Send_FTUEEvent_DialogueShown(std::string_view line);
void Send_FTUEEvent_ChoiceShown(std::string_view option_group, int group, bool premium);
void Send_PlayerSetup(std::string_view body);

// Story.

void Send_EpisodeStart();
void Send_EpisodeExit();
void Send_EpisodeCompleted();
void Send_SeasonCompleted(std::string_view partner);
void Send_NextSeasonPrompt(std::string_view suggested_season, bool accepted);
void Send_SelectChoice(std::string_view title, int group, std::string_view option_group, int choice,
                       std::string_view variant, int gem_cost);
void Send_RestartEpisode(int ticket_cost);
void Send_RestartVolume(int ticket_cost);
void Send_RestartSeason();
// Throws unless `option_id` holds an integer.
void SendEntertainmentMeterUpdated(std::string_view choice_id, std::string_view episode_number, std::string_view season,
                                   std::string_view point, std::string_view option_id, std::string_view point_reset,
                                   std::string_view episode_reset);
void SendEliminatedStatus(std::string_view episode_number, std::string_view season, std::string_view eliminated);
void SendWinnerStatus(std::string_view episode_number, std::string_view season, std::string_view winner);
void SendWinningPosition(std::string_view position, std::string_view season);
void SendEvictionPopupReplayAction(std::string_view episode_number, std::string_view episode_name,
                                   std::string_view season);

// Economy.

void Send_VirtualCurrencyEarn(std::string_view currency, std::string_view source, int quantity);
void Send_VirtualCurrencySpend(std::string_view currency, std::string_view item_name, int quantity);
void Send_FirstSpendAfterPurchase(std::string_view currency, std::string_view item_name);
void Send_QuestCompleted(int gem_reward);
void Send_SeasonalPopupViewed(std::string_view key);
void Send_SeasonalPopupClicked(std::string_view key);
void Send_SocialAction(std::string_view action);

// Store.

void Send_OpenStore(std::string_view store_context, const Ref<PopupStore>& popup = nullptr);
void Send_StoreTapProduct(std::string_view product);
void Send_PurchaseCompleted(std::string_view product);
void Send_TransactionIAP(std::string_view id, std::string_view transaction_id, std::string_view validated_date,
                         std::string_view validated_transaction_id, std::string_view validated_price,
                         std::string_view currency_code);
void Send_PurchaseNotCompleted(std::string_view reason);
void Send_BeOutOfTickets();
void Send_WebshopBannerImpression();
void Send_WebshopBannerClick();
void SendIapInitiated(std::string_view product);
void SendIapComplted(std::string_view product);
void SendIapCancelled(std::string_view product);
// "home" while the launch or home scene is active, else "narrative".
std::string_view CurrentPlace();

// Wardrobe.

void Send_OpenWardrobe();
void Send_WardrobePurchasePopup(const std::vector<std::string>& items, int total_price);
void Send_WardrobePurchaseCompleted();
void Send_WardrobePurchaseCanceled();
void Send_ChangeOutfit(std::string_view before, std::string_view after);

// Ads. A format is "Interstitial" or "Rewarded".

void Send_AdImpression(std::string_view format, std::string_view network, std::string_view placement, double revenue);
void Send_AdView(std::string_view type, std::string_view placement, std::string_view state, std::string_view network);
void Send_AdInterstitialPaid(std::string_view network, std::string_view placement, double revenue);

// Downloads.

void Send_DownloadStarted(std::string_view content_type);
void Send_DownloadFinished(std::string_view content_type);
void Send_DownloadShown();
void Send_DownloadAccepted();

// The competition. A tab is 1 for the promotion, 2 for the registration and 3 for the progress.

Json CreateCompetitionPayload();
std::string_view CompScreenTabToId(int tab);
void Send_CompIconTap(std::string_view campaign_type);
void Send_CompEarnToken(int tokens, std::string_view source);
void Send_CompScreenShow(std::string_view screen_id);
void Send_CompScreenResponse(int tab, std::string_view action);
// Leaves once `entry` is released: when the backend is known to hold the entry.
void Send_CompEmailRegistered(bool marketing_opt_in, std::string entry);

// Twins of the attribution events.

void Send_AF_CharacterCustomizationGemsSpent(std::string_view content_type, std::string_view content_id, int price);
void Send_AF_ChoiceGemsSpent(std::string_view content_id, int price);
void Send_AF_TicketSpent(std::string_view content_type, int content_id, int price);
void Send_AF_ChoiceSelected(std::string_view content_id);
void Send_AF_QuestCompleted(std::string_view content_id);
void Send_AF_AppOpened();
void Send_AF_StorePageViewed();
void Send_AF_EpisodeComplete();
void Send_AF_SeasonComplete();

}  // namespace Analytics
}  // namespace tidemates
