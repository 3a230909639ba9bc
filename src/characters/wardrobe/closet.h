// The rules of the wardrobe: locks, rewards, new-item marks and prices.
#pragma once

#include <string>
#include <vector>

namespace tidemates {

class GameItem;
struct BookInfo;

// Incomplete: nothing is locked, priced or unlocked.
namespace Closet {

// The item keys of the current book that only a quest releases.
inline std::vector<std::string> LockedList() { return {}; }
inline bool UnlockClosetItem(const GameItem& /*game_item*/) { return false; }
inline int HasNewItems() { return 0; }
inline void SetClosetCache(const std::string& /*book_key*/, const BookInfo& /*info*/) {}
inline int GetPrice(const std::string& /*item*/, const std::string& /*book*/) { return 0; }
inline void ResetCache() {}

}  // namespace Closet
}  // namespace tidemates
