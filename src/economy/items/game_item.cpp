/*
 * Resolves the text key of a reward item to a row of the kind table and decides whether an item,
 * or a list of them, may be granted. A single check goes from key to kind to range. A list check
 * runs the single check first and sums the quantities per kind afterwards, because the summing
 * step relies on each kind having a range. Configured amounts use the same ranges but also accept
 * 0.
 */
#include "economy/items/game_item.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <fmt/ranges.h>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// A numeric key is cast without a look at the table, so "500" gives a kind that no row has;
// `RangeOf` then finds nothing and the item is not grantable.
std::optional<GameItemType> ParseKind(std::string_view key) {
  if (const auto number = ParseInt(key)) return static_cast<GameItemType>(*number);
  return ParseEnum<GameItemType>(key);
}

}  // namespace

const ItemKind* FindKind(GameItemType kind) {
  const auto row = std::ranges::find(kItemKinds, kind, &ItemKind::type);
  return row != std::end(kItemKinds) ? &*row : nullptr;
}

bool IsPlainBalance(const ItemKind& kind) {
  return kind.grant == ItemGrant::balance && kind.type != GameItemType::gems && kind.type != GameItemType::lives;
}

const EnumTable& NamesOf(GameItemType) {
  // The names and the pack of types are both taken in row order, which is what pairs each name
  // with its number.
  static const EnumTable table = []<std::size_t... row>(std::index_sequence<row...>) {
    std::vector<std::string_view> names;
    for (const ItemKind& kind : kItemKinds) names.push_back(kind.name);
    return EnumTable(fmt::format("{}", fmt::join(names, ",")), {kItemKinds[row].type...});
  }(std::make_index_sequence<std::size(kItemKinds)>());
  return table;
}

void GameItem::Describe(Schema<GameItem>& schema) {
  schema.Field("key", &GameItem::key);
  schema.Field("quantity", &GameItem::quantity);
  schema.Field("seasons", &GameItem::seasons);
}

GameItemType GameItem::type() const { return ParseKind(key).value_or(GameItemType::none); }

// Relies on the closet kinds holding the unbroken numbers 103 to 110; a closet kind numbered
// outside them would not count here.
bool GameItem::IsCloset() const { return type() >= GameItemType::shoes && type() <= GameItemType::eveningwear; }

bool GameItem::IsValid() const {
  if (ParseKind(key)) return true;
  Log::Error("Invalid item Key:{}", key);
  return false;
}

std::optional<AmountRange> RangeOf(GameItemType kind) {
  const ItemKind* row = FindKind(kind);
  if (row == nullptr || row->most == 0) return std::nullopt;
  // `low` keeps its default of 1, so a quantity of 0 or less is refused for every kind.
  return AmountRange{.high = row->most};
}

bool IsGrantable(const GameItem& item, std::string_view source) {
  const std::optional<GameItemType> kind = ParseKind(item.key);
  const std::optional<AmountRange> range = kind ? RangeOf(*kind) : std::nullopt;
  if (!range) {
    Log::Warning("{} offers an item of no kind that the game grants, \"{}\", which is refused", source, item.key);
    return false;
  }
  if (range->Holds(item.quantity)) return true;
  Log::Warning("{} offers {} {}, which is refused: the amount must be a whole number from {} to {}", source,
               item.quantity, item.key, range->low, range->high);
  return false;
}

namespace {

// Why the grantable items are not grantable together; empty when they are.
std::string WholeFault(const std::vector<GameItem>& items) {
  if (items.size() > kMostItemsOfAGrant) {
    return fmt::format("it holds {} items, more than {}", items.size(), kMostItemsOfAGrant);
  }
  // Keyed by kind and not by text, so "shoes" and "103" add up together. The size check above
  // keeps the sum to six ints, far from overflowing 64 bits.
  std::map<GameItemType, std::int64_t> totals;
  for (const GameItem& item : items) totals[item.type()] += item.quantity;
  for (const auto& [kind, total] : totals) {
    // The dereference needs every item to have passed `IsGrantable`, as both callers see to. Two
    // items of 60,000 gems each pass alone, but their 120,000 exceeds 100,000.
    if (const AmountRange range = *RangeOf(kind); !range.Holds(total)) {
      return fmt::format("its {} {} together pass {}", total, EnumName(kind), range.high);
    }
  }
  return {};
}

}  // namespace

bool IsGrantableWhole(const std::vector<GameItem>& items, std::string_view source) {
  // Stops at the first refused item, so later ones are not logged. An empty list passes.
  if (!std::ranges::all_of(items, [source](const GameItem& item) { return IsGrantable(item, source); })) return false;
  const std::string fault = WholeFault(items);
  if (!fault.empty()) Log::Warning("{} is refused whole: {}", source, fault);
  return fault.empty();
}

bool KeepGrantable(std::vector<GameItem>& items, std::string_view source) {
  // Of seven items with one refused, six stay and pass as a whole, yet the result is false.
  const bool each = std::erase_if(items, [source](const GameItem& item) { return !IsGrantable(item, source); }) == 0;
  if (const std::string fault = WholeFault(items); !fault.empty()) {
    Log::Warning("{} is refused whole: {}", source, fault);
    items.clear();
    return false;
  }
  return each;
}

int ConfiguredAmount(GameItemType kind, std::int64_t amount, int fallback, std::string_view source) {
  const std::optional<AmountRange> range = RangeOf(kind);
  if (range && amount >= 0 && amount <= range->high) return static_cast<int>(amount);
  // Configurations are read at every frame; each refusal is told once.
  static std::set<std::string, std::less<>> told;
  std::string warning =
      fmt::format("{} is {} {}, which is refused for {}: the amount must be a whole number from 0 to {}", source,
                  amount, EnumName(kind), fallback, range ? range->high : 0);
  // The whole text is the key, so a changed amount or source is told again.
  if (told.insert(warning).second) Log::Warning("{}", warning);
  return fallback;
}

void Codec<GameItem>::Read(const Json& json, GameItem& item, const ReadContext& context) {
  TypeOf<GameItem>().Read(json, &item, context);
}

Json Codec<GameItem>::Write(const GameItem& item) {
  Json json = TypeOf<GameItem>().Write(&item);
  if (item.seasons.empty()) json.erase("seasons");
  // Derived from the key at each write, so the two cannot disagree.
  json["type"] = WriteValue(item.type());
  return json;
}

}  // namespace tidemates
