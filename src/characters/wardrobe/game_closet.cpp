// The state store's wardrobe: what the player wears, owns and has been seen in.
#include <algorithm>

#include "characters/wardrobe/closet.h"
#include "characters/wardrobe/wardrobe_keys.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// Stands where a bought item has its price.
constexpr int kUnlockedByReward = 2;
// The skin of a book that has no look yet.
constexpr char kNoSkin[] = "none";

// Gives "shoes_id" for shoes, the key of the worn item in the book's closet node.
std::string WornKey(ClosetSection section) { return EnumName(section) + "_id"; }

bool IsOptional(ClosetSection section) {
  using enum ClosetSection;
  // The ranges compare enum values and so depend on the declared numbering: earrings to anklet is
  // 9 to 12, which leaves out shoes at 13.
  return (section >= earrings && section <= anklet) || (section >= glasses && section <= tattootorso) ||
         section == body || (section >= swimwearprop && section <= eveningwearprop);
}

bool IsOnQuestLockList(std::string_view item_key) {
  const std::vector<std::string> locked = Closet::LockedList();
  return std::ranges::find(locked, item_key) != locked.end();
}

}  // namespace

// The current book picks the node, so after App::SetBook the same calls read and write another
// book's wardrobe. What is worn, what was used and what is unlocked lie in three separate nodes.
SaveNode Game::bookCloset() { return Ensure(GetBookNode(App::Book()) / "closet"); }
SaveNode Game::bookClosetUsed() { return Ensure(GetBookNode(App::Book()) / "closet_used"); }
SaveNode Game::bookClosetUnlocks() { return bookClosetUnlocksBySeason(App::Book()); }
SaveNode Game::bookClosetUnlocksBySeason(std::string_view book) { return Ensure(GetBookNode(book) / "closet_unlocks"); }

std::string Game::ClosetItem_GetDotKey(ClosetSection section, std::string_view item) {
  // An item that already holds a dot is taken as a full key and the section is ignored: shoes with
  // "3" gives "shoes.3", but shoes with "daywear.3" stays "daywear.3".
  return Contains(item, ".") ? std::string(item) : fmt::format("{}.{}", EnumName(section), item);
}

std::string Game::ClosetItem_GetFirebaseKey(ClosetSection section, std::string_view item) {
  // Saving, unlocking and both ownership tests build their key here, so that they meet on the same
  // entry.
  return Core::Util::ToFirebaseKey(ClosetItem_GetDotKey(section, item));
}

std::string Game::ClosetUsedItem_GetFirebaseKey(std::string_view item_key) {
  return Core::Util::ToFirebaseKey(item_key);
}

std::string Game::GetDefaultClosetValue(ClosetSection section) {
  if (section == ClosetSection::tint) return "brunette";
  // Optional sections start out as "_", the others as "1"; shoes therefore give "1" and glasses
  // "_".
  return IsOptional(section) ? "_" : "1";
}

std::string Game::GetStringCloset(std::string_view key, std::string_view default_value) {
  return GetString(key, bookCloset(), default_value);
}

void Game::SetStringCloset(std::string_view key, std::string_view value) { Store(bookCloset(), key, value); }

std::string Game::GetCloset(ClosetSection section) {
  return GetStringCloset(WornKey(section), GetDefaultClosetValue(section));
}

void Game::SetCloset(ClosetSection section, std::string_view item) { SetStringCloset(WornKey(section), item); }

// The skin alone decides whether a look exists. A missing entry counts as none, although GetCloset
// would answer "1" for it.
bool Game::HasCloset() { return GetStringCloset(WornKey(ClosetSection::skin), kNoSkin) != kNoSkin; }

void Game::DeleteCloset() {
  SetCloset(ClosetSection::skin, kNoSkin);
  for (const ClosetSection section : EnumValues<ClosetSection>()) {
    // The skin must be skipped: its default is "1", which would overwrite the "none" just written
    // and make HasCloset true again. Unlocks and used marks are not touched.
    if (section != ClosetSection::skin) SetCloset(section, GetDefaultClosetValue(section));
  }
}

bool Game::ClosetItem_Owned(ClosetSection section, std::string_view item, std::string_view season) {
  const SaveNode unlocks = season.empty() ? bookClosetUnlocks() : bookClosetUnlocksBySeason(season);
  // Both a price paid and the reward mark 2 are above 0, so either makes the item owned. An empty
  // season means the current book.
  return GetInt(ClosetItem_GetFirebaseKey(section, item), unlocks) > 0;
}

void Game::ClosetItem_Save(ClosetSection section, std::string_view item, int item_price) {
  // Overwrites any earlier value. A price of 0 would not count as owned, since ClosetItem_Owned
  // asks for more than 0.
  Store(bookClosetUnlocks(), ClosetItem_GetFirebaseKey(section, item), item_price);
  Log::Info("<color=yellow>Item saved.</color> <b>{}.{}</b> Price: {}", EnumName(section), item, item_price);
}

void Game::ClosetItem_Unlock(ClosetSection section, std::string_view item, std::string_view season) {
  const SaveNode unlocks = season.empty() ? bookClosetUnlocks() : bookClosetUnlocksBySeason(season);
  Store(unlocks, ClosetItem_GetFirebaseKey(section, item), kUnlockedByReward);
}

bool Game::ClosetItem_Locked(ClosetSection section, std::string_view item) {
  // Being on the quest list locks an item only until an unlock is stored, whether by purchase or
  // reward.
  return IsOnQuestLockList(ClosetItem_GetDotKey(section, item)) &&
         GetInt(ClosetItem_GetFirebaseKey(section, item), bookClosetUnlocks()) == 0;
}

void Game::ClosetUsedItem_Save(std::string_view item_key) {
  const std::string key = ClosetUsedItem_GetFirebaseKey(item_key);
  Log::Info("Saved Dress <color=yellow>{}(Server:{})</color> as used...", item_key, key);
  const bool released =
      !IsOnQuestLockList(item_key) || GetInt(key, bookClosetUnlocks()) > 0 || GetInt(key, bookClosetUsed()) != 0;
  // A listed item with neither an unlock nor an earlier used mark is not recorded; the call then
  // only logs.
  if (released) Store(bookClosetUsed(), key, 1);
}

bool Game::IsClosetItemUsed(std::string_view item_key) {
  return GetInt(ClosetUsedItem_GetFirebaseKey(item_key), bookClosetUsed()) == 1;
}

}  // namespace tidemates
