// One reward item. Every reward, pack and prize is a list of them, granted with `Game::ItemAdd`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/schema.h"

namespace tidemates {

// The number is what a record's "type" says; the name, from `kItemKinds`, is its key.
enum class GameItemType {
  none = 0,
  gems = 1,
  lives = 8,
  lives_infinite = 9,  // the quantity is in minutes

  shoes = 103,
  bikini = 104,
  partywear = 105,
  sleep = 106,
  earrings = 107,
  necklace = 108,
  daywear = 109,
  eveningwear = 110,

  // Only for icons.
  jackpot = 111,
  gems_small = 112,
  gems_medium = 113,
  gems_large = 114,

  undefined = 999,
};

// What `Game::ItemAdd` does with a kind.
enum class ItemGrant { nothing, balance, infinite_lives, closet };

// One kind of item, as every part of the game reads it: its name in records, how it is granted and how much one grant
// may move (`RangeOf`), and, for a balance, the member of the saved game's "status" that holds it, which is also its
// member in the remote record of a new player's amounts (`InitialValues`) and in the driver's holdings. Its picture
// is "items/<name>" wherever an item is shown. Gems and tickets keep rules of their own (`Game::Gems`,
// `Game::Tickets`); another balance starts at `starting`, or at the remote record's amount for a new player.
struct ItemKind {
  GameItemType type = GameItemType::none;
  std::string_view name;
  ItemGrant grant = ItemGrant::nothing;
  // The most that one grant or cost may move; 0 for a kind that is not granted.
  std::int64_t most = 0;
  std::string_view balance;
  int starting = 0;
  // The currency's name in the analytics events.
  std::string_view currency;
};

// clang-format off
inline constexpr ItemKind kItemKinds[] = {
  //  kind                          name              grant                      most      balance    starting currency
    {GameItemType::none,           "none"},
    {GameItemType::gems,           "gems",           ItemGrant::balance,        100'000,  "gems",    0,       "GEM"},
    {GameItemType::lives,          "lives",          ItemGrant::balance,        1'000,    "tickets", 0,       "TICKET"},
    {GameItemType::lives_infinite, "lives_infinite", ItemGrant::infinite_lives, 43'200},
    {GameItemType::shoes,          "shoes",          ItemGrant::closet,         100},
    {GameItemType::bikini,         "bikini",         ItemGrant::closet,         100},
    {GameItemType::partywear,      "partywear",      ItemGrant::closet,         100},
    {GameItemType::sleep,          "sleep",          ItemGrant::closet,         100},
    {GameItemType::earrings,       "earrings",       ItemGrant::closet,         100},
    {GameItemType::necklace,       "necklace",       ItemGrant::closet,         100},
    {GameItemType::daywear,        "daywear",        ItemGrant::closet,         100},
    {GameItemType::eveningwear,    "eveningwear",    ItemGrant::closet,         100},
    {GameItemType::jackpot,        "jackpot"},
    {GameItemType::gems_small,     "gems_small"},
    {GameItemType::gems_medium,    "gems_medium"},
    {GameItemType::gems_large,     "gems_large"},
    {GameItemType::undefined,      "undefined"},
};
// clang-format on

// The row of a kind; null for a number that no row has.
const ItemKind* FindKind(GameItemType kind);
// A balance of `kItemKinds` other than gems and tickets, which the game keeps by `Game::Balance`.
bool IsPlainBalance(const ItemKind& kind);
const EnumTable& NamesOf(GameItemType);

// {"key": "shoes", "quantity": 1, "seasons": ["sunmere_4"]}
class GameItem {
 public:
  static void Describe(Schema<GameItem>& schema);

  GameItem() = default;
  GameItem(GameItemType kind, int quantity) : key(EnumName(kind)), quantity(quantity) {}

  // `none` when the key names no kind.
  GameItemType type() const;
  bool IsCloset() const;
  // Whether the key names a kind; logs an error when it does not.
  bool IsValid() const;

  bool operator==(const GameItem&) const = default;

  // The kind's exact name, or its number.
  std::string key;
  int quantity = 0;
  // The books in which a closet kind unlocks an item.
  std::vector<std::string> seasons;
};

// How much one grant or cost of a kind may move, whatever sends it: from 1 to its row's `most` (infinite lives 43,200
// minutes, 30 days; a closet kind 100, as its count unlocks nothing more). A balance that the game holds is a whole
// number from 0 to `kMaxBalance`.
struct AmountRange {
  std::int64_t low = 1;
  std::int64_t high = 0;
  bool Holds(std::int64_t amount) const { return amount >= low && amount <= high; }
};
inline constexpr std::int64_t kMaxBalance = 2147483647;
// Nothing for a kind that the game does not grant: `none`, `undefined` and the kinds that are only icons.
std::optional<AmountRange> RangeOf(GameItemType kind);

// The one rule for what the backend, a configuration or a saved file says to grant: the key names a kind that the game
// grants, and the quantity lies in its range. Otherwise a warning names `source` and the item.
bool IsGrantable(const GameItem& item, std::string_view source);
// The most items that one grant holds (a pack, an offer, a day's prizes, a message's rewards, a quest's tier...): as
// many as the reveal of a reward shows.
inline constexpr std::size_t kMostItemsOfAGrant = 6;
// The same rule for a grant as a whole: each item is grantable, there are at most `kMostItemsOfAGrant` of them, and the
// total of each kind lies in the kind's range, as one item's would. Otherwise a warning names `source` and the fault.
bool IsGrantableWhole(const std::vector<GameItem>& items, std::string_view source);
// Drops the items that are not grantable, and then all of them if the rest are not grantable as a whole; whether every
// item was kept.
bool KeepGrantable(std::vector<GameItem>& items, std::string_view source);
// A configured amount of a kind, from 0 (nothing to pay) to the top of its range; otherwise `fallback`, with a warning
// that names `source`.
int ConfiguredAmount(GameItemType kind, std::int64_t amount, int fallback, std::string_view source);

// Also writes "type", the kind's number, which readers ignore.
template <>
struct Codec<GameItem> {
  static void Read(const Json& json, GameItem& item, const ReadContext& context);
  static Json Write(const GameItem& item);
};

}  // namespace tidemates
