// The state store's records of purchases, gifts, spins, ads and quests.
#include <algorithm>
#include <cmath>

#include "core/app/app.h"
#include "core/app/player_prefs_ex.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/gifts/seasonal_gift.h"
#include "economy/items/unsettled_grants.h"
#include "economy/quests/quest_keys.h"
#include "economy/store/iap.h"
#include "economy/store/shop_config.h"
#include "engine/base/strings.h"
#include "online/inbox/inbox.h"
#include "online/rules/business_rules.h"

namespace tidemates {
namespace {

using SeasonalGift::SeasonalGiftData;
using SeasonalGift::SeasonalGiftProfile;

// Must stay in lower case: the purchase hook searches for it in a product id that has been
// lowered.
constexpr char kStarterOffer[] = "offer_starter";

int CountInboxItems(std::string_view category) {
  return static_cast<int>(std::ranges::count(App::GetInbox()->GetData(), category, &Inbox::InboxItem::category));
}

// The order of the profiles decides: the first whose condition holds wins, and one without a
// condition never matches. The pointer leads into `gift.Profiles`, so it lasts only as long as
// that list is left unchanged.
const SeasonalGiftProfile* FirstMatchingProfile(const SeasonalGiftData& gift) {
  for (const SeasonalGiftProfile& profile : gift.Profiles) {
    if (profile.Condition.empty()) {
      Log::Info("SG: No conditions - ignoring");
    } else if (!BusinessRules::CheckCondition(profile.Condition)) {
      Log::Info("SG: Conditions not met!");
    } else {
      Log::Info("SG: Conditions are met");
      return &profile;
    }
  }
  return nullptr;
}

// An amount spent that is not finite would be stored as a text that no read takes, and the one before it lost: it is
// refused, and the stored one stays.
bool IsAmountOfDollars(std::string_view key, float value) {
  if (std::isfinite(value)) return true;
  Log::Warning("The purchases' {} would become {}, which is refused: it stays as it was", ToLower(key), value);
  return false;
}

// These strings are the keys of the saved progress, so a renamed category or prefix would no
// longer find what was stored. Only the daily group has a prefix; any other group uses the bare
// category name.
std::string QuestKey(QuestGroup group, QuestCategory category) {
  return (group == QuestGroup::daily ? "daily_" : "") + EnumName(category);
}

// Built on the progress key, so a daily category's claims lie under "daily_", its name and
// "_tier", beside its progress.
std::string QuestTierKey(QuestGroup group, QuestCategory category) { return QuestKey(group, category) + "_tier"; }

}  // namespace

// The starter offer can become known in two ways: the store reports it as owned once it is
// initialized, or a purchase comes through. Both test the stored flag first, so the offer is
// recorded once, whichever comes first.
void Game::SubscribePurchaseHooks() {
  const auto record_starter_offer = [this] {
    SetStarterOfferPurchased(true);
    UnsettledGrants::Note({.starter_offer = true});
    // Comes after the flag is set, so that the save includes it.
    Save();
  };
  IAP::onKilnPurchasingInitialized.Subscribe(this, [this, record_starter_offer] {
    if (!StarterOfferPurchased() && App::IAP()->HasPurchasedProduct(kStarterOffer)) record_starter_offer();
  });
  IAP::onPurchase.Subscribe(this, [this, record_starter_offer](const std::string& product_id) {
    // A looser test than the one above: the id only has to contain the offer's name, in any case,
    // so "Offer_Starter_2" counts as well.
    if (!StarterOfferPurchased() && Contains(ToLower(product_id), kStarterOffer)) record_starter_offer();
  });
}

// A getter that may also write. Without a stored mark it searches the device's preferences for
// earlier purchases, and a find is stored, so later calls return at the first line.
bool Game::Payer() {
  if (GetInt("payer", status()) != 0) return true;
  if (!FindPreviousPurchases()) return false;
  SetPayer(true);
  return true;
}

// The argument is ignored and 1 is stored for either value, so a payer's mark is not taken back
// through this method.
void Game::SetPayer(bool /*value*/) { Store(status(), "payer", 1); }

bool Game::FindPreviousPurchases() const {
  const Ref<ShopConfig> shop = App::ShopConfig();
  // Without a shop configuration the answer is false. `Payer` stores nothing in that case, so its
  // next call searches again.
  return shop && std::ranges::any_of(shop->GetInAppList(),
                                     [](const std::string& id) { return PlayerPrefsEx::IsSet("purchased_" + id); });
}

bool Game::StarterOfferPurchased() { return GetInt("starter_offer_purchased", status()) != 0; }
void Game::SetStarterOfferPurchased(bool purchased) { Store(status(), "starter_offer_purchased", purchased ? 1 : 0); }
int Game::IAPPurchaseCount() { return GetInt("purchaseCount", status()); }
void Game::SetIAPPurchaseCount(int count) { Store(status(), "purchaseCount", count); }
std::string Game::IAPCurrency() { return GetString("purchaseCurrency", status()); }
void Game::SetIAPCurrency(std::string_view currency) { Store(status(), "purchaseCurrency", currency); }
float Game::IAPTotalPurchaseValue() { return GetFloat("totalPurchaseValue", status()); }
void Game::SetIAPTotalPurchaseValue(float value) {
  if (IsAmountOfDollars("totalPurchaseValue", value)) Store(status(), "totalPurchaseValue", value);
}
float Game::LastPurchaseValueInUsd() { return GetFloat("lastpurchasevalueUSD", status()); }
void Game::SetLastPurchaseValueInUsd(float value) {
  if (IsAmountOfDollars("lastpurchasevalueUSD", value)) Store(status(), "lastpurchasevalueUSD", value);
}
std::string Game::LastPurchasedProductId() { return GetString("lastpurchasedproductId", status()); }
void Game::SetLastPurchasedProductId(std::string_view id) { Store(status(), "lastpurchasedproductId", id); }
std::string Game::TimeLastPurchase() { return GetString("timelastpurchase", status()); }
void Game::SetTimeLastPurchase(std::string_view seconds) { Store(status(), "timelastpurchase", seconds); }

// Counted from the inbox at each call rather than kept in the saved state, so the number follows
// what the inbox holds at that moment.
int Game::GiftInboxCount() const {
  const int count = CountInboxItems("gift");
  Log::Info("giftPurchases:{}", count);
  return count;
}

int Game::SanloPaidPurchaseCount() const {
  const int count = CountInboxItems("sanlo");
  Log::Info("sanloPurchases:{}", count);
  return count;
}

SaveNode Game::SeasonalGifts() { return Ensure(status() / "seasonalgiftswithconfig"); }

// Only the first matching profile is judged. If it is used up or cooling down, the answer is false
// even when a later profile would match.
bool Game::SeasonalGiftsAreAvailable(const SeasonalGiftData& gift) {
  Log::Info("SG: Evaluating SG[key]:{}", gift.Key);
  if (gift.Profiles.empty()) Log::Info("SG: No profiles found in remote config!");
  const SeasonalGiftProfile* profile = FirstMatchingProfile(gift);
  if (profile == nullptr) return false;

  // The path is the gift's key, then the profile's ID. `ClaimSeasonalGifts` writes to the same
  // path, so the two must change together.
  const SaveNode use = SeasonalGifts() / gift.Key / profile->ID;
  const int times_used = GetInt("timesused", use);
  const std::int64_t last_use = GetLong("lastusets", use);
  const std::int64_t elapsed = NetworkTime::NowTS() - last_use;
  // A profile that was never claimed has no record and so no cooldown to wait for. With a cooldown
  // of 3,600 and a claim at 10,000, the gift is still pending at 12,000 (2,000 elapsed) and free
  // again at 13,600, as the comparison is strict.
  const bool cooldown_pending = !Peek(use).is_null() && elapsed < profile->Cooldown;
  Log::Info("lastUseTS:{} secondsElapsed:{} SG: timesUsed:{} SG: limit:{} SG: CooldownPending:{}", last_use, elapsed,
            times_used, profile->Limit, cooldown_pending);
  // With a limit of 2, the gift is open at 0 and 1 uses and closed at 2; a limit of 0 never opens
  // it.
  return !cooldown_pending && times_used < profile->Limit;
}

// Records the use without testing cooldown or limit, so `SeasonalGiftsAreAvailable` has to be
// asked before the call; afterwards it would already see this claim.
void Game::ClaimSeasonalGifts(const SeasonalGiftData& gift) {
  Log::Info("Seasonal Gift Claimed:{}", gift.Key);
  const SaveNode record = Ensure(SeasonalGifts() / gift.Key);
  for (const SeasonalGiftProfile& profile : gift.Profiles) {
    // Skips the same profiles as `FirstMatchingProfile` but does not stop at the first match: one
    // claim counts against every profile whose condition holds now.
    if (profile.Condition.empty() || !BusinessRules::CheckCondition(profile.Condition)) continue;
    const SaveNode use = record / profile.ID;
    SetInt("timesused", GetInt("timesused", use) + 1, use);
    // Restarts the cooldown from this claim, in the same clock that the availability check
    // subtracts from.
    SetLong("lastusets", NetworkTime::NowTS(), use);
  }
}

// Kept in the book's own node rather than in the status, so each book has a separate count.
int Game::GetEndOfChapterClaimed(std::string_view book) { return GetInt("endOfChapterClaimed", GetBookNode(book)); }
void Game::SetEndOfChapterClaimed(std::string_view book, int count) {
  SetInt("endOfChapterClaimed", count, GetBookNode(book));
}

// Trimmed on reading, as is the ad spin's time, so blanks around the stored text do not reach the
// caller.
std::string Game::FreeSpinNext() { return Trim(GetString("freespinnext", status())); }
void Game::SetFreeSpinNext(std::string_view seconds) { Store(status(), "freespinnext", seconds); }
std::string Game::AdSpinNext() { return Trim(GetString("adspinnext", status())); }
void Game::SetAdSpinNext(std::string_view seconds) { Store(status(), "adspinnext", seconds); }
int Game::AdSpinCurrent() { return GetInt("adspincurrent", status()); }
void Game::SetAdSpinCurrent(int spins) { Store(status(), "adspincurrent", spins); }
std::string Game::SpinPrizeOwed() { return GetString(kSpinPrizeKey, status()); }
// Not uploaded: the prize is owed on this device alone.
void Game::SetSpinPrizeOwed(std::string_view prize) { SetString(kSpinPrizeKey, prize, status()); }

// The rewarded ad's values lie under `prefs()`, not under `status()` like the spins above.
std::string Game::Pref_RewardedAdNext() { return GetString("rewardedadnext", prefs()); }
void Game::SetPref_RewardedAdNext(std::string_view seconds) { Store(prefs(), "rewardedadnext", seconds); }
int Game::Pref_AdDayOfYear() { return GetInt("addayofyear", prefs()); }
void Game::SetPref_AdDayOfYear(int day) { Store(prefs(), "addayofyear", day); }
int Game::Pref_AdCounter() { return GetInt("adcounter", prefs()); }
void Game::SetPref_AdCounter(int count) { Store(prefs(), "adcounter", count); }

int Game::GetQuestProgress(QuestGroup group, QuestCategory category) {
  return GetInt(QuestKey(group, category), questprogress());
}

// Replaces the stored progress and does not add to it, so the caller passes the new total. The
// result is true in every case.
bool Game::SaveQuestProgress(QuestGroup group, QuestCategory category, int value) {
  Store(questprogress(), QuestKey(group, category), value);
  return true;
}

int Game::GetQuestCategoryClaimed(QuestGroup group, QuestCategory category) {
  return GetInt(QuestTierKey(group, category), questprogress());
}

// Counts one more claimed tier and returns the new count: with 2 stored, it stores and returns 3.
// Each call counts, so a repeated call for the same tier moves the count again.
int Game::SaveQuestClaim(QuestGroup group, QuestCategory category) {
  const int claimed = GetQuestCategoryClaimed(group, category) + 1;
  Store(questprogress(), QuestTierKey(group, category), claimed);
  return claimed;
}

// Clears the progress and the claimed tiers together; with the tiers left, new progress would
// start beside the claims of the old round.
bool Game::ResetQuestProgress(QuestGroup group, QuestCategory category) {
  Store(questprogress(), QuestKey(group, category), 0);
  Store(questprogress(), QuestTierKey(group, category), 0);
  return true;
}

// Reads back the text that `SetDailyQuestGroup` stores, so `Parse` and `ToString` must keep to one
// format, and a change to it has to allow for groups that are already saved.
DailyQuestGroup Game::GetDailyQuestGroup() { return DailyQuestGroup::Parse(GetString("dailyGroup", questprogress())); }

std::string Game::SetDailyQuestGroup(const DailyQuestGroup& group) {
  std::string text = group.ToString();
  Store(questprogress(), "dailyGroup", text);
  return text;
}

}  // namespace tidemates
