// The rules of the wardrobe: quest locks and their release, timed events, new-item marks and prices.
//
// Only ownership and the seen marks outlive the process. Unless a season (a book key) is given, the book is the
// current one. An item key is "daywear.3"; an id is its "3".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/base/event.h"
#include "home/catalogue/book_info.h"

namespace tidemates {

class GameItem;

namespace Closet {

struct LockBySection {
  std::string itemId;  // the item key
  ClosetSection section = ClosetSection::unknown;
};

using Prices = std::map<std::string, int>;
using ItemSections = std::map<std::string, ClosetSection>;

// With the item key, when a reward releases an item of the current book.
inline Event<const std::string&> OnUnlock;
inline Event<> OnCurrentUnlockChange;
inline Event<const std::string&> OnNewItemSeen;

// Quest locks. A book's table is built once, when it is first needed.

void InitLocked();
// The item keys that only a reward releases, owned or not.
std::vector<std::string> LockedList();
std::vector<std::string> GetLockedList(std::string_view season);
std::optional<LockBySection> GetLockedItemById(const std::string& season, std::string_view item_key);
// Stores the item as owned, saves, and puts it on its book's release list.
void Unlock(ClosetSection section, const std::string& item_key, const std::string& season);
// Releases a random locked item of the reward's kind in each of its seasons. False when a season had none left.
bool UnlockClosetItem(const GameItem& game_item);

// The release list: what rewards have released since start-up and the player has yet to select.

void UnlockedAdd(const std::string& season, LockBySection unlocked);
int UnlockedCount();
void UnlockedRemove(ClosetSection section, std::string_view id);
bool UnlockedExistSection(ClosetSection section);
bool UnlockedExistId(ClosetSection section, std::string_view id);
std::vector<ClosetSection> UnlockedSections();

// Events and marks, which are held for the book whose information was read last.

// Running or not.
std::optional<BookInfo::ClosetEvent> IsClosetEventItem(ClosetSection section, std::string_view id);
std::optional<BookInfo::ClosetEvent> IsClosetEventItem(const std::string& item_key);
// Also true before the event begins.
bool IsItemInElapsedEvent(const std::string& item_key);

void ResetCache();
// A book without a list of new items, not even an empty one, gets no event marks either.
void SetClosetCache(const std::string& book_key, const BookInfo& info);
void SetItemSectionCache(ItemSections sections);

void SetClosetSeen(std::string_view book_key, std::string_view item_key);
bool IsClosetSeen(std::string_view book_key, std::string_view item_key);
bool IsItemNew(ClosetSection section, std::string_view id);
// Gives whether the item is still new, which it never is.
bool MarkItemAsSeen(ClosetSection section, std::string_view id);
bool FindNewItemInSection(ClosetSection section);
// The unseen new items on offer, and one more for the whole release list; 0 for a book that lists no new items.
int HasNewItems();

// Forgets all of the above, listeners too.
void CleanInstance();

// In gems, whether or not it is owned: the remote price, else that of `prices` or, without them, of `book`, else 0.
int GetPrice(const std::string& item_key, std::string_view book, const Prices* prices = nullptr);

}  // namespace Closet
}  // namespace tidemates
