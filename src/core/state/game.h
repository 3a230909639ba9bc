// The player state store, reached as `App::Game()`: one JSON tree of all that the player has done and owns, its
// encrypted file, and the queue of changed paths for the cloud.
//
// Writes change the tree and queue the upload; they reach the file with the next `Save`. Reading a node creates it.
// The economy and wardrobe members are defined in economy/items and characters/wardrobe.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/config/deployment_accessor.h"
#include "core/state/save_node.h"
#include "engine/scene/component.h"

namespace tidemates {

class GameItem;
struct DailyQuestGroup;
struct NarrativeCanvasParams;
enum class ClosetSection;
enum class GameItemType;
enum class QuestCategory;
enum class QuestGroup;
namespace SeasonalGift {
struct SeasonalGiftData;
}

// Lower-case upload path to the value's text.
using UploadQueue = std::map<std::string, std::string>;

class Game : public Component {
 public:
  enum class SupportedPlatforms { Unsupported = 0, Android = 2, iOS = 4 };

  class UserProfile {
   public:
    explicit UserProfile(Ref<Game> game) : game_(std::move(game)) {}
    // The last book that was current.
    std::string CurrentBook() const;
    void SetCurrentBook(std::string_view book) const;

   private:
    Ref<Game> game_;
  };

  static constexpr char SAVEGAME_FILE[] = "savegame.json";
  static constexpr char SAVEGAME_ENCRYPTED_FILE[] = "savegame.dat";
  // In "status": the wheel's prize owed on this device, which no other device pays.
  static constexpr char kSpinPrizeKey[] = "spinprize";
  // The nodes at the top of the tree, each with its accessor below. Whatever else the user's node in the cloud holds is
  // others', and stays theirs.
  static constexpr std::array<std::string_view, 7> kTopNodes = {"status",    "progress",      "prefs",  "library",
                                                                "saveslots", "questprogress", "abtests"};

  static constexpr SupportedPlatforms Platform = SupportedPlatforms::Android;
  static constexpr SupportedPlatforms GetCurrentPlatform() { return Platform; }

  // While on, the current book is remembered and a running episode's autosave may be reopened.
  static inline bool DefaultFlow = true;
  // Empty until the launch selects a deployment.
  static inline DeploymentAccessor Deployment;

  static inline Event<int> OnGemsChange;
  static inline Event<int> OnTicketsChange;
  // Of a balance other than gems and tickets.
  static inline Event<GameItemType, int> OnBalanceChange;
  static inline Event<bool> OnFxChange;
  static inline Event<bool> OnMusicChange;
  static inline Event<bool> OnNotificationsChange;
  // With `App::GetEpisodeNameInt()`.
  static inline Event<std::pair<int, int>> OnEpisodeChange;
  // Drops the subscribers of every event but `OnEpisodeChange`.
  static void CleanInstance();

  UserProfile User() { return UserProfile(this); }

  // Loading, saving and uploading.

  bool LoadAll();
  bool LoadSaveGame();
  void ReloadDefault(bool trigger_events);
  void CheckSanity(bool save);
  // Takes over the remote A/B test id.
  void OnLoaded();
  // Writes the file when forced or changed, and restarts the upload. During the launch, up to `CheckForInitialValues`,
  // nothing is written before the remote initial values have arrived and only a forced save stamps.
  void Save(bool force = false, bool update_ts = true);
  // What reports of the saved game wait for in the outbox: they leave from the commit that holds the next save.
  static constexpr std::string_view kSaveReports = "saved game";
  // The end of a frame: what story lines, a choice or a screen changed without saving joins the frame's commit when it
  // holds an autosave, which goes past them, or the saved game itself.
  void SaveWithFrameCommit();
  // Uploads the queue a second from now, unless called again before then.
  void SaveCloud();
  // Gems, tickets, games played, the current book and its ticket episodes, joined by ";".
  std::string SummaryCollect();
  // Gives a new player the remote starting balances. The launch calls it as it ends.
  void CheckForInitialValues();
  void SetInitialGems();
  void SetInitialTickets();
  // The other balances of `kItemKinds`, each once.
  void SetInitialBalances();
  // Copies the purchase facts from the cloud's status node; throws when they cannot be read.
  Task<> FetchUserStatus();
  void CopyPurchaseFacts(const Json& status);
  // Deletes the running-episode autosave of every book in the catalogue.
  void DeleteAutosaves();
  // Repairs a sixth season that stands at episode 2 without a player name; true when it did, or for an unknown book.
  bool TEST_FixMissingData(std::string_view book_key);

  bool IsDataReady() const { return isDataReady_; }
  // Whether the tree holds changes that are not yet on this device's disk.
  bool Dirty() const;
  // Whether `Save` writes the tree: not before the remote initial values of this launch are known.
  bool MayWrite() const;
  const Json& Savegame() const { return savegame_; }
  // The tree as the last save gave it to the file, or as it was loaded from it; null before the first save when there
  // was no file. It is on the disk once
  // `PlayerFile::Written` says so; what was changed since waits for the next save.
  const Json& WrittenSavegame() const { return written_; }
  // A save for a change that no cloud copy holds, or of the cloud's own copy: the identity and timestamp stay.
  void SaveKeepingIdentity();
  // Replaces the whole tree and drops the uploads that were queued for the old one; follow it with a forced `Save`.
  void SetSavegame(Json tree);
  // The changed paths that the cloud has not been handed yet, written or not.
  UploadQueue dictToUpload() const;

  // Typed access. Keys are lower-cased and values stored as text. A write without an upload path stays on the device.

  int GetInt(std::string_view key, const SaveNode& node = {}, int default_value = 0) const;
  std::int64_t GetLong(std::string_view key, const SaveNode& node = {}, std::int64_t default_value = 0) const;
  float GetFloat(std::string_view key, const SaveNode& node = {}) const;
  std::string GetString(std::string_view key, const SaveNode& node = {}, std::string_view default_value = {}) const;
  void SetInt(std::string_view key, int value, const SaveNode& node = {}, std::string_view upload_path = {});
  void SetLong(std::string_view key, std::int64_t value, const SaveNode& node = {}, std::string_view upload_path = {});
  void SetFloat(std::string_view key, float value, const SaveNode& node = {}, std::string_view upload_path = {});
  void SetString(std::string_view key, std::string_view value, const SaveNode& node = {},
                 std::string_view upload_path = {});
  // What the node holds now, null when it is missing. Do not keep the reference across another call on the store.
  const Json& Peek(const SaveNode& node) const;

  SaveNode status();
  SaveNode progress();
  SaveNode prefs();
  SaveNode library();
  SaveNode saveslots();
  SaveNode questprogress();
  SaveNode abTests();
  SaveNode abTestsNarrative();
  // None while there is no tree.
  std::optional<SaveNode> Library();
  // An empty key is logged and gives the node "invalid".
  SaveNode GetBookNode(std::string_view book);
  SaveNode GetSaveNode(std::string_view slot_index);
  SaveNode bookClosetUnlocksBySeason(std::string_view book);
  // Of the current book.
  SaveNode bookCloset();
  SaveNode bookClosetUnlocks();
  SaveNode bookClosetUsed();
  SaveNode audienceAffinity();

  // Status and progress.

  int GamesPlayed();
  void SetGamesPlayed(int count);
  int FTUE_Landmark();
  void SetFTUE_Landmark(int landmark);
  int FTUE_Restart();
  void SetFTUE_Restart(int value);
  int FTUE_Closet();
  void SetFTUE_Closet(int value);
  std::string test_ab();
  void SetTestAB(std::string_view id);
  // Epoch seconds of the first save; empty before it.
  std::string CreationTS();
  void SetCreationTS(std::string_view seconds);
  std::string AnalyticsInstanceId();
  void SetAnalyticsInstanceId(std::string_view id);
  float Score();
  void SetScore(float score);
  int gameVersion();
  void SetGameVersion(int version);
  int sharedAppReward();
  void SetSharedAppReward(int times);
  bool canShowSharedAppReward();
  int Level();
  void SetLevel(int level);
  // Of the tree's format.
  std::string Version();
  void SetVersion(std::string_view version);
  // Epoch seconds of the last stamped save; empty, or 0, before it.
  std::string Timestamp();
  std::int64_t TimestampLong();
  void SetTimestamp(std::string_view seconds);
  // The identity of the save as last written: a random text that no other save shares, renewed by every write that
  // changes what the cloud copy would hold. Empty in a save from before identities.
  std::string SaveId();
  void SetSaveId(std::string_view id);
  std::string Summary();
  void SetSummary(std::string_view summary);

  // A/B assignments, which are never taken back.

  bool ABS5UnlockAllCloset();
  // Sets it, whatever the value.
  void SetABS5UnlockAllCloset(bool value);
  Json ABNarrative();
  // Adds the entries of {book id: {episode: variant}} that are not stored yet, and saves.
  void ABNarrativeSave(const Json& new_narrative);

  // Switches, kept in the preferences.

  static bool Music();
  static void SetMusic(bool on);
  static bool Fx();
  static void SetFx(bool on);
  static bool Notifications();
  static void SetNotifications(bool on);
  static bool RateUsPopupSeen();
  static void SetRateUsPopupSeen(bool seen);

  // Books. Episodes count from 1 across a book; members without a book work on the current one.

  // The next episode to play.
  int PlayingEpisodeGet(std::string_view book);
  void PlayingEpisodeSet(std::string_view book, int episode);
  int PlayingEpisode();
  void SetPlayingEpisode(int episode);
  // Also raises `EpisodeCompleteSignal`.
  void PlayingEpisodeBookIncrease();
  std::string PlayerNameGet(std::string_view book);
  void PlayerNameSet(std::string_view book, std::string_view name);
  bool PlayedBook(std::string_view book);
  std::string Partner(std::string_view book);
  void PartnerSet(std::string_view book, std::string_view partner);
  std::string PlayerConfigGet(std::string_view book);
  std::string PlayerConfig();
  void SetPlayerConfig(std::string_view config);
  // The highest episode paid with a ticket; it never goes down.
  int TicketEpisodesGet(std::string_view book);
  void TicketEpisodesSet(std::string_view book, int episode);
  int SeenEpisodesGet(std::string_view book);
  void SeenEpisodesSet(std::string_view book, int count);
  // Empties a key that exists, on this device only.
  void ResetField(std::string_view field_name, std::string_view season);

  // The cast members met, joined by ";". Names are compared whole and without regard to case.
  std::string Characters(std::string_view book);
  void CharactersSet(std::string_view book, std::string_view names);
  void CharactersAdd(std::string_view book, std::string_view character, bool save_after_add);
  std::vector<std::string> CharactersList(std::string_view book);
  bool HasMetCharacter(std::string_view book, std::string_view character);

  void SetTVIsEnable(std::string_view book, int value, std::string_view avatar_name, std::string_view expression,
                     std::string_view dress_name);
  int GetTVIsEnable(std::string_view book);
  std::string GetTVAvatarName(std::string_view book);
  std::string GetTVAvatarExpression(std::string_view book);
  std::string GetTVDressName(std::string_view book);

  SaveNode PurchasedOptions(std::string_view book, std::string_view volume, std::string_view episode,
                            std::string_view parent);
  bool HasPurchasedOption(const NarrativeCanvasParams& params, std::string_view option_id);
  void SetOptionPurchased(const NarrativeCanvasParams& params, std::string_view option_id);

  // Entertainment points and audience affinity.

  int GetEntertainmentPointsForEpisode(std::string_view book);
  // Also notes the story step at which they were set.
  void SetEntertainmentPointsForEpisode(std::string_view book, int points);
  int GetLastSavedEtStep(std::string_view book);
  // Every book whose key ends "_1" shares one total.
  int GetAudienceAffinity(std::string_view book);
  void SetAudienceAffinity(std::string_view book, int total);
  // Kept in the current book's node, whatever `book` is.
  int GetEpisodeAudienceAffinity(std::string_view book, int episode);
  void SetEpisodeAudienceAffinity(std::string_view book, int episode, int points);
  void RemoveETPointsFromAffinity(int points, bool all);
  // Each takes back the points that a restart undoes, and reports them.
  void ResetEpisodeAffinityPoints(int episode);
  void ResetVolumeAffinityPoints(int curr_episode, int first_episode_in_vol);
  void ResetSeasonAffinityPoints(int curr_episode);

  // The developer save slots; `slot` is the slot's number as text.

  std::string SaveNameGet(std::string_view slot);
  void SaveNameSet(std::string_view slot, std::string_view name);
  std::string SaveDateGet(std::string_view slot);
  void SaveDateSet(std::string_view slot, std::string_view date);
  std::string SaveVarsGet(std::string_view slot);
  void SaveVarsSet(std::string_view slot, std::string_view vars);
  std::string SaveProgressGet(std::string_view slot);
  void SaveProgressSet(std::string_view slot, std::string_view progress);
  std::string SaveQAModeGet(std::string_view slot);
  void SaveQAModeSet(std::string_view slot, std::string_view qa_mode);
  void SaveToSlot(int slot_index, std::string_view slot_name, std::string_view vars_data,
                  std::string_view progress_data, bool qa_mode);

  // Gems and tickets. A negative delta is a spend; no balance goes below 0.

  // Grants a reward. Saving and showing it are the caller's.
  void ItemAdd(const GameItem& item, std::string_view analytics_tag);
  // Grants a reward of several items as one: one note of it, and one change and one report of each balance, however
  // many items it holds. One past the bound of a whole grant (`IsGrantableWhole`) grants nothing: false.
  bool ItemsAdd(const std::vector<GameItem>& items, std::string_view analytics_tag);
  int Gems();
  void SetGems(int gems);
  // An empty tag sends no analytics.
  void GemsAdd(int delta, std::string_view analytics_tag);
  // Raises both balance events.
  void RefreshGems();
  // Spends, saves and runs `on_success`. With too few gems it offers the store first, and runs `on_fail` if that did
  // not help; when the store is open already, neither runs.
  void TryConsumeGems(int gem_cost, std::string_view analytics_tag, std::string_view store_context, Action on_success,
                      Action on_fail = nullptr);
  int Tickets();
  void SetTickets(int tickets);
  // Spends nothing while infinite lives run.
  void TicketsAdd(int delta, std::string_view analytics_tag);
  void TicketsFill();
  // The server time, in epoch seconds, from which the next ticket is counted.
  std::int64_t TicketsOriginTS();
  void SetTicketsOriginTS(std::int64_t seconds);
  // The end of infinite lives in epoch seconds; now when there is none. Setting it fills the tickets.
  std::int64_t InfiniteTicketsTS();
  void SetInfiniteTicketsTS(std::int64_t seconds);
  bool InfiniteTickets();
  // Negative when regained tickets are due but not added yet.
  std::int64_t SecondsToFullTickets();
  // Any balance of `kItemKinds` by its kind: gems and tickets by their own rules, another by its row; 0 for a kind
  // that is no balance. An empty tag sends no analytics.
  int Balance(GameItemType kind);
  void SetBalance(GameItemType kind, int amount);
  void BalanceAdd(GameItemType kind, int delta, std::string_view analytics_tag);
  // Whether the remote starting balance was applied. The setters set the flag, whatever the value.
  bool Pref_InitialGems();
  void SetPref_InitialGems(bool value);
  bool Pref_InitialTickets();
  void SetPref_InitialTickets(bool value);

  // Purchases.

  bool Payer();
  // Marks the player a payer, whatever the value.
  void SetPayer(bool value);
  // Whether the preferences record a purchase of any catalogue product.
  bool FindPreviousPurchases() const;
  bool StarterOfferPurchased();
  void SetStarterOfferPurchased(bool purchased);
  int IAPPurchaseCount();
  void SetIAPPurchaseCount(int count);
  std::string IAPCurrency();
  void SetIAPCurrency(std::string_view currency);
  float IAPTotalPurchaseValue();
  void SetIAPTotalPurchaseValue(float value);
  float LastPurchaseValueInUsd();
  void SetLastPurchaseValueInUsd(float value);
  std::string LastPurchasedProductId();
  void SetLastPurchasedProductId(std::string_view id);
  std::string TimeLastPurchase();
  void SetTimeLastPurchase(std::string_view seconds);
  int GiftInboxCount() const;
  int SanloPaidPurchaseCount() const;

  // Gifts, chests, the spin wheel and rewarded ads. Times are epoch seconds as text, empty when unset.

  SaveNode SeasonalGifts();
  bool SeasonalGiftsAreAvailable(const SeasonalGift::SeasonalGiftData& gift);
  void ClaimSeasonalGifts(const SeasonalGift::SeasonalGiftData& gift);
  int GetEndOfChapterClaimed(std::string_view book);
  void SetEndOfChapterClaimed(std::string_view book, int count);
  std::string FreeSpinNext();
  void SetFreeSpinNext(std::string_view seconds);
  std::string AdSpinNext();
  void SetAdSpinNext(std::string_view seconds);
  int AdSpinCurrent();
  void SetAdSpinCurrent(int spins);
  // The key of the wheel's prize that is drawn and not yet granted, saved with its turn; empty when none is owed.
  std::string SpinPrizeOwed();
  void SetSpinPrizeOwed(std::string_view prize);
  std::string Pref_RewardedAdNext();
  void SetPref_RewardedAdNext(std::string_view seconds);
  int Pref_AdDayOfYear();
  void SetPref_AdDayOfYear(int day);
  int Pref_AdCounter();
  void SetPref_AdCounter(int count);

  // Quests.

  int GetQuestProgress(QuestGroup group, QuestCategory category);
  bool SaveQuestProgress(QuestGroup group, QuestCategory category, int value);
  // How many tiers are claimed; `SaveQuestClaim` adds one and gives the new count.
  int GetQuestCategoryClaimed(QuestGroup group, QuestCategory category);
  int SaveQuestClaim(QuestGroup group, QuestCategory category);
  bool ResetQuestProgress(QuestGroup group, QuestCategory category);
  DailyQuestGroup GetDailyQuestGroup();
  std::string SetDailyQuestGroup(const DailyQuestGroup& group);

  // The wardrobe of the current book. `item` is an item id ("3") or a whole item key ("daywear.3"); an empty `season`
  // is the current book.

  static std::string ClosetItem_GetDotKey(ClosetSection section, std::string_view item);
  // The key as the tree stores it: "daywear@3".
  static std::string ClosetItem_GetFirebaseKey(ClosetSection section, std::string_view item);
  static std::string ClosetUsedItem_GetFirebaseKey(std::string_view item_key);
  static std::string GetDefaultClosetValue(ClosetSection section);
  std::string GetStringCloset(std::string_view key, std::string_view default_value = {});
  void SetStringCloset(std::string_view key, std::string_view value);
  // The item id worn; "_" for nothing.
  std::string GetCloset(ClosetSection section);
  void SetCloset(ClosetSection section, std::string_view item);
  bool HasCloset();
  void DeleteCloset();
  bool ClosetItem_Owned(ClosetSection section, std::string_view item, std::string_view season = {});
  // Records a purchase; it takes no gems.
  void ClosetItem_Save(ClosetSection section, std::string_view item, int item_price);
  void ClosetItem_Unlock(ClosetSection section, std::string_view item, std::string_view season = {});
  // Whether a quest has yet to release the item.
  bool ClosetItem_Locked(ClosetSection section, std::string_view item);
  void ClosetUsedItem_Save(std::string_view item_key);
  bool IsClosetItemUsed(std::string_view item_key);

 private:
  void OnCreated() override;

  Json& Resolve(const SaveNode& node);
  SaveNode Ensure(SaveNode node);
  // A write that is uploaded under the node's own path.
  void Store(const SaveNode& node, std::string_view key, std::string_view value);
  void Store(const SaveNode& node, std::string_view key, int value);
  void Store(const SaveNode& node, std::string_view key, float value);

  void RecordFirstSave(const std::string& now);
  Routine UploadCloud();
  void SubscribePurchaseHooks();
  int TakeEpisodeAffinity(int episode);

  Json savegame_;
  Json written_;
  UploadQueue dictToUpload_;
  // The changed paths that a save has written, for the next upload.
  UploadQueue writtenUpload_;
  bool keepIdentity_ = false;
  RoutineHandle synchCoroutine_;
  bool isDataReady_ = false;
  bool dirty_ = false;
  bool launched_ = false;
};

}  // namespace tidemates
