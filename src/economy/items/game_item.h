// One reward item. Every reward, pack and prize is a list of them, granted with `Game::ItemAdd`.
#pragma once

#include <string>
#include <vector>

#include "engine/base/schema.h"

namespace tidemates {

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
ENUM_NAMES(GameItemType, none, gems, lives, lives_infinite, shoes, bikini, partywear, sleep, earrings, necklace,
           daywear, eveningwear, jackpot, gems_small, gems_medium, gems_large, undefined)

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

// Also writes "type", the kind's number, which readers ignore.
template <>
struct Codec<GameItem> {
  static void Read(const Json& json, GameItem& item, const ReadContext& context);
  static Json Write(const GameItem& item);
};

}  // namespace tidemates
