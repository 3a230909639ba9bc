// The rules of the wardrobe: locks, rewards, new-item marks and prices.
#pragma once

#include <string>
#include <vector>

namespace tidemates {

class GameItem;

// Incomplete: nothing is locked, priced or unlocked.
namespace Closet {

// The item keys of the current book that only a quest releases.
inline std::vector<std::string> LockedList() { return {}; }
inline bool UnlockClosetItem(const GameItem& /*game_item*/) { return false; }

}  // namespace Closet
}  // namespace tidemates
