#include "economy/items/game_item.h"

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

std::optional<GameItemType> ParseKind(std::string_view key) {
  if (const auto number = ParseInt(key)) return static_cast<GameItemType>(*number);
  return ParseEnum<GameItemType>(key);
}

}  // namespace

void GameItem::Describe(Schema<GameItem>& schema) {
  schema.Field("key", &GameItem::key);
  schema.Field("quantity", &GameItem::quantity);
  schema.Field("seasons", &GameItem::seasons);
}

GameItemType GameItem::type() const { return ParseKind(key).value_or(GameItemType::none); }

bool GameItem::IsCloset() const { return type() >= GameItemType::shoes && type() <= GameItemType::eveningwear; }

bool GameItem::IsValid() const {
  if (ParseKind(key)) return true;
  Log::Error("Invalid item Key:{}", key);
  return false;
}

void Codec<GameItem>::Read(const Json& json, GameItem& item, const ReadContext& context) {
  TypeOf<GameItem>().Read(json, &item, context);
}

Json Codec<GameItem>::Write(const GameItem& item) {
  Json json = TypeOf<GameItem>().Write(&item);
  if (item.seasons.empty()) json.erase("seasons");
  json["type"] = WriteValue(item.type());
  return json;
}

}  // namespace tidemates
