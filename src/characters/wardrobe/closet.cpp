/*
 * Keeps the quest locks and the released items of each book, and a cache of events and new items
 * for one book at a time. A reward enters through UnlockClosetItem, which draws a locked item for
 * each season; Unlock then stores it as owned, saves, puts it on the release list and tells the
 * listeners. SetClosetCache fills the cache, and SetItemSectionCache must come after it to add the
 * sections. The new-item marks are worked out from the cache, the stored seen marks and the
 * release list together. Prices use none of this state.
 */
#include "characters/wardrobe/closet.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "characters/wardrobe/closet_config.h"
#include "characters/wardrobe/closet_options.h"
#include "core/app/app.h"
#include "core/app/player_prefs_ex.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/util/util.h"
#include "economy/items/game_item.h"
#include "economy/items/unsettled_grants.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "home/catalogue/library_data.h"

namespace tidemates::Closet {
namespace {

struct ClosetCache {
  std::string bookKey;
  // None when the book lists no new items, not even an empty list.
  std::optional<std::set<std::string>> newItems;
  // By item key. An item in several events keeps the one that CacheEvents visits last.
  std::map<std::string, BookInfo::ClosetEvent> events;
  // Empty until the closet has been opened.
  ItemSections itemSection;
};

// Both by book key.
std::map<std::string, std::vector<LockBySection>> locked;
std::map<std::string, std::vector<LockBySection>> currentUnlocked;
std::optional<ClosetCache> cache_closet;

constexpr std::pair<GameItemType, ClosetSection> kRewardSections[] = {
    {GameItemType::shoes, ClosetSection::shoes},         {GameItemType::bikini, ClosetSection::swimwear},
    {GameItemType::partywear, ClosetSection::partywear}, {GameItemType::sleep, ClosetSection::sleep},
    {GameItemType::earrings, ClosetSection::earrings},   {GameItemType::necklace, ClosetSection::necklace},
    {GameItemType::daywear, ClosetSection::daywear},     {GameItemType::eveningwear, ClosetSection::eveningwear},
};

template <class... Args>
void LogVerbose(fmt::format_string<Args...> format, Args&&... args) {
  if (Constants::VERBOSE()) Log::Info(fmt::format(format, std::forward<Args>(args)...));
}

// Makes an empty list for a book that has none yet, so callers need no check of their own.
std::vector<LockBySection>& Released() { return currentUnlocked[App::Book()]; }

// Item "daywear.3" of a book "harbour" has the key "ClosetSeen-harbour-daywear.3", so each book
// keeps its own marks.
std::string SeenKey(std::string_view book_key, std::string_view item_key) {
  return fmt::format("ClosetSeen-{}-{}", book_key, item_key);
}

// Empty without a cache or without a list.
const std::set<std::string>& NewItems() {
  static const std::set<std::string> kNone;
  return cache_closet && cache_closet->newItems ? *cache_closet->newItems : kNone;
}

bool IsUnseenAndOnOffer(const std::string& item_key) {
  return !IsItemInElapsedEvent(item_key) && !IsClosetSeen(App::Book(), item_key);
}

ClosetSection RewardSection(GameItemType type) {
  for (const auto& [kind, section] : kRewardSections) {
    if (kind == type) return section;
  }
  Log::Warning("Invalid GameItemType {} used as Closet Item", EnumName(type));
  return ClosetSection::unknown;
}

// A reward may release an item of a book that is not being read, whose table is then built at once.
void BuildLocked(const std::string& season) {
  // The entry goes in before the library is asked, so a table is filled at most once. A book
  // without information keeps an empty one until CleanInstance.
  const auto [entry, is_new] = locked.try_emplace(season);
  if (!is_new) return;
  auto& [book, table] = *entry;
  if (const auto info = App::Library()->GetBookInfo(book)) {
    for (const auto& [key, name] : info->closetQuestLock) {
      if (const auto section = ParseClosetSection(name, Case::Ignore)) {
        table.push_back({key, *section});
      } else {
        Log::Error("Enum Parse, probable error, key: {}, error: '{}' is no closet section", key, name);
      }
    }
  }
  Log::Info("<b>{}</b> Quest Locked Items", table.size());
}

// Draws among the section's locked keys that are not owned yet. Keys are compared in lower case
// but passed on as written: with the prefix "daywear.", the key "Daywear.3" matches and is
// unlocked under that spelling.
bool UnlockRandom(GameItemType type, ClosetSection section, const std::string& season) {
  const std::string prefix = EnumName(section) + '.';
  std::vector<std::string> candidates;
  for (const std::string& key : GetLockedList(season)) {
    if (!ToLower(key).starts_with(prefix)) continue;
    if (App::Game()->ClosetItem_Owned(section, key, season)) {
      Log::Info("Skip Item {}. Already owned", ToLower(key));
    } else {
      candidates.push_back(key);
    }
  }
  if (candidates.empty()) {
    Log::Warning("Not found locked item for {}", prefix);
    return false;
  }
  Core::Util::Shuffle(candidates);
  Log::Info("> Locked {} List: {} > Selected : {}", EnumName(type), DumpJson(candidates), candidates.front());
  Unlock(section, candidates.front(), season);
  return true;
}

void CacheEvents(const BookInfo& info) {
  LogVerbose("-- CALCULATE CLOSET EVENTS CACHE --");
  for (const auto& [name, event] : info.closetEvents) {
    // Each item gets a copy of its event, active or not. Whether it is active is asked again at
    // each query and not stored here.
    for (const std::string& key : event.items) cache_closet->events[key] = event;
    if (event.IsActive()) continue;
    LogVerbose("+ <color=lightblue>UNACTIVE EVENT</color> <color=yellow>{}</color> START DIFF:{} END DIFF: {} ", name,
               NetworkTime::SecondsTo(event.startTS), NetworkTime::SecondsTo(event.endTS));
  }
}

void CacheNewItems(const BookInfo& info) {
  ClosetCache& cache = *cache_closet;
  // Counts on the list being there, which SetClosetCache has tested before the call.
  const std::set<std::string>& new_items =
      cache.newItems.emplace(info.closetNewItems->begin(), info.closetNewItems->end());
  // To someone in their first game everything is new, so nothing is marked.
  if (App::Game()->GamesPlayed() < 2) {
    LogVerbose("-- NEW GAME: MARK ALL THE ITEMS AS SEEN --");
    // These marks are stored, so the same items do not turn up as new in the player's later games
    // either.
    for (const std::string& key : new_items) SetClosetSeen(cache.bookKey, key);
    return;
  }
  LogVerbose("-- CALCULATE CLOSET NEW ITEMS CACHE --");
  for (const std::string& key : new_items) {
    LogVerbose(" +NEW: <color=yellow>{}</color> Seen: <color=yellow>{}</color>", key, IsClosetSeen(cache.bookKey, key));
  }
  LogVerbose(" + NEW ITEMS COUNT: <color=yellow>{}</color>", new_items.size());
}

}  // namespace

void InitLocked() { BuildLocked(App::Book()); }

// Reads the built table, so a key whose section name could not be parsed is missing here, while
// GetLockedList still gives it.
std::vector<std::string> LockedList() {
  InitLocked();
  std::vector<std::string> keys;
  for (const LockBySection& item : locked[App::Book()]) keys.push_back(item.itemId);
  return keys;
}

std::vector<std::string> GetLockedList(std::string_view season) {
  std::vector<std::string> keys;
  if (const auto info = App::Library()->GetBookInfo(season)) {
    for (const auto& [key, section] : info->closetQuestLock) keys.push_back(key);
  }
  return keys;
}

// Searches a table that exists and builds none, which is why Unlock calls BuildLocked first.
std::optional<LockBySection> GetLockedItemById(const std::string& season, std::string_view item_key) {
  Log::Info("LockedItemByID(${})?", item_key);
  const auto table = locked.find(season);
  if (table == locked.end()) return std::nullopt;
  const auto item = std::ranges::find(table->second, item_key, &LockBySection::itemId);
  return item != table->second.end() ? std::optional(*item) : std::nullopt;
}

void Unlock(ClosetSection section, const std::string& item_key, const std::string& season) {
  BuildLocked(season);
  App::Game()->ClosetItem_Unlock(section, item_key, season);
  UnsettledGrants::Note({.closet_section = EnumName(section), .closet_item = item_key, .closet_season = season});
  App::Game()->Save();
  // Ownership is stored and saved by now. An item without an entry in the lock table therefore
  // stays owned, but joins no release list and raises no event.
  const auto item = GetLockedItemById(season, item_key);
  if (!item) {
    Log::Error("Closet Unlock: there is no item with id {}", item_key);
    return;
  }
  UnlockedAdd(season, *item);
  // Comes last, so that listeners find the item owned, saved and on the release list. For another
  // book's item only OnCurrentUnlockChange is raised, by UnlockedAdd.
  if (season == App::Book()) OnUnlock.Raise(item_key);
}

bool UnlockClosetItem(const GameItem& game_item) {
  const GameItemType type = game_item.type();
  const ClosetSection section = RewardSection(type);
  bool all_released = true;
  try {
    // The &= does not cut the loop short: if the first of two seasons has nothing left, the second
    // still releases its item, and the result is false.
    for (const std::string& season : game_item.seasons) all_released &= UnlockRandom(type, section, season);
  } catch (const std::exception& error) {
    // What earlier seasons released stays released; the seasons after the failing one are not
    // tried.
    Log::Warning("ERROR UNLOCKING CLOSET ITEM: {}\nError: {}", EnumName(type), error.what());
    return false;
  }
  return all_released;
}

// Duplicates are kept: an item added twice counts twice and takes two calls of UnlockedRemove to
// go.
void UnlockedAdd(const std::string& season, LockBySection unlocked) {
  currentUnlocked[season].push_back(std::move(unlocked));
  OnCurrentUnlockChange.Raise();
}

int UnlockedCount() { return static_cast<int>(Released().size()); }

void UnlockedRemove(ClosetSection section, std::string_view id) {
  auto& released = Released();
  const auto last = std::ranges::find(released.rbegin(), released.rend(), Game::ClosetItem_GetDotKey(section, id),
                                      &LockBySection::itemId);
  if (last == released.rend()) return;
  // The base of a reverse iterator lies one past its element, hence the step back. With daywear.3,
  // daywear.1, daywear.3 on the list, removing id 3 finds the last entry, whose base is the end,
  // and erases that entry alone.
  released.erase(std::prev(last.base()));
  OnCurrentUnlockChange.Raise();
}

bool UnlockedExistSection(ClosetSection section) {
  return std::ranges::count(Released(), section, &LockBySection::section) > 0;
}

bool UnlockedExistId(ClosetSection section, std::string_view id) {
  return std::ranges::count(Released(), Game::ClosetItem_GetDotKey(section, id), &LockBySection::itemId) > 0;
}

// Each section once, in the order in which its first item was released.
std::vector<ClosetSection> UnlockedSections() {
  std::vector<ClosetSection> sections;
  for (const LockBySection& item : Released()) {
    if (std::ranges::count(sections, item.section) == 0) sections.push_back(item.section);
  }
  return sections;
}

std::optional<BookInfo::ClosetEvent> IsClosetEventItem(ClosetSection section, std::string_view id) {
  return IsClosetEventItem(Game::ClosetItem_GetDotKey(section, id));
}

std::optional<BookInfo::ClosetEvent> IsClosetEventItem(const std::string& item_key) {
  // Without a cache no event is known, so IsItemInElapsedEvent gives false and the item counts as
  // on offer.
  if (!cache_closet) {
    Log::Warning("Exception Checking Closet Item...");
    return std::nullopt;
  }
  const auto event = cache_closet->events.find(item_key);
  return event != cache_closet->events.end() ? std::optional(event->second) : std::nullopt;
}

bool IsItemInElapsedEvent(const std::string& item_key) {
  const auto event = IsClosetEventItem(item_key);
  return event && !event->IsActive();
}

void ResetCache() { cache_closet.reset(); }

void SetClosetCache(const std::string& book_key, const BookInfo& info) {
  // Only the key is compared. To have changed information of the same book read, call ResetCache
  // first.
  if (cache_closet && cache_closet->bookKey == book_key) {
    LogVerbose("<color=gray>-- SKIP REBUILD CLOSET CACHE --</color>");
    return;
  }
  // Starting afresh drops the section map as well, so SetItemSectionCache has to be called again
  // for the new book.
  cache_closet = ClosetCache();
  cache_closet->bookKey = book_key;
  if (!info.closetNewItems) {
    Log::Info("-- RESET CLOSET CACHE --");
    return;
  }
  try {
    CacheEvents(info);
    CacheNewItems(info);
  } catch (const std::exception& error) {
    // The cache stays with whatever was gathered before the failure, and the check at the top
    // keeps further calls for this book from trying again.
    Log::Warning("Exception building closet cache...{}", error.what());
  }
}

void SetItemSectionCache(ItemSections sections) {
  // Without a cache the sections are dropped, as there is no book to hold them for.
  if (cache_closet) cache_closet->itemSection = std::move(sections);
}

void SetClosetSeen(std::string_view book_key, std::string_view item_key) {
  PlayerPrefsEx::Set(SeenKey(book_key, item_key), true);
}

bool IsClosetSeen(std::string_view book_key, std::string_view item_key) {
  return PlayerPrefsEx::IsSet(SeenKey(book_key, item_key));
}

bool IsItemNew(ClosetSection section, std::string_view id) {
  const std::string key = Game::ClosetItem_GetDotKey(section, id);
  if (NewItems().contains(key)) {
    if (!IsClosetSeen(App::Book(), key)) return true;
    if (Platform::Current().IsDevelopmentBuild()) {
      Log::Info("   Skip new item <color=yellow>{}</color> due already seen in playerPrefs", key);
    }
  }
  // A released item counts as new whatever its seen mark says, until UnlockedRemove takes it off
  // the list.
  return UnlockedExistId(section, id);
}

// Leaves the release list alone: a released item also needs UnlockedRemove before IsItemNew turns
// false for it.
bool MarkItemAsSeen(ClosetSection section, std::string_view id) {
  const std::string key = Game::ClosetItem_GetDotKey(section, id);
  SetClosetSeen(App::Book(), key);
  OnNewItemSeen.Raise(key);
  return false;
}

bool FindNewItemInSection(ClosetSection section) {
  if (UnlockedExistSection(section)) return true;
  // NewItems is empty without a cache, so the lambda runs only when there is one. A key that is
  // missing from the section map counts for no section.
  return std::ranges::any_of(NewItems(), [&](const std::string& key) {
    const auto listed = cache_closet->itemSection.find(key);
    return listed != cache_closet->itemSection.end() && listed->second == section && IsUnseenAndOnOffer(key);
  });
}

int HasNewItems() {
  // A book that lists no new items shows no badge for what rewards have released either.
  if (!cache_closet || !cache_closet->newItems) return 0;
  const std::string book = App::Book();
  if (cache_closet->bookKey != book) {
    LogVerbose("Reset Cache Closet... Cached:{} != Current:{}", cache_closet->bookKey, book);
    // Dropped before the look-up, so that a book without information does not go on showing the
    // previous book's items. The count then stays 0 until SetClosetCache is called again.
    ResetCache();
    const auto info = App::Library()->GetBookInfo(book);
    if (!info) return 0;
    SetClosetCache(book, *info);
    // Tested again because the rebuilt cache belongs to another book, which may have no list.
    if (!cache_closet->newItems) return 0;
  }
  // Three released items and two unseen new ones give 1 + 2 = 3.
  int count = UnlockedCount() > 0 ? 1 : 0;
  for (const std::string& key : NewItems()) {
    if (!IsUnseenAndOnOffer(key)) continue;
    LogVerbose("Unseen ({}) Closet Item <color=yellow> {}</color>", book, key);
    ++count;
  }
  if (count > 0) LogVerbose("Closet.HasNewItems? ({}) Found <color=yellow><b>{}</b></color>", book, count);
  return count;
}

void CleanInstance() {
  OnUnlock.Clear();
  OnCurrentUnlockChange.Clear();
  OnNewItemSeen.Clear();
  // Without this BuildLocked would keep the old tables, since it skips a book that has an entry.
  locked.clear();
  currentUnlocked.clear();
  ResetCache();
}

int GetPrice(const std::string& item_key, std::string_view book, const Prices* prices) {
  if (item_key.empty()) {
    Log::Error("--- GetPrice: item is null or empty");
    return 0;
  }
  // A negative number means that there is no remote price. A remote 0 counts as a price and makes
  // the item free.
  if (const int remote = ClosetConfig::GetPrice(item_key); remote >= 0) return remote;
  if (prices != nullptr) {
    const auto price = prices->find(item_key);
    // A given table is final: if it holds only "daywear.3" at 40, "daywear.4" costs 0 and the book
    // is not asked.
    return price != prices->end() ? price->second : 0;
  }
  if (book.empty()) {
    Log::Error("--- GetPrice: book is null or empty and prices is null");
    return 0;
  }
  const auto info = App::Library()->GetBookInfo(book);
  if (!info) {
    Log::Error("--- GetPrice: bookInfo is null for book \"{}\"", book);
    return 0;
  }
  // Calls itself just once more, as the second call has a table and ends at the look-up above.
  if (info->closetPrices) return GetPrice(item_key, book, &*info->closetPrices);
  Log::Error("--- GetPrice: bookInfo.closetPrices is null");
  return 0;
}

}  // namespace tidemates::Closet
