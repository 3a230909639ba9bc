/*
 * Reads a shop from a book's JSON resource and sells single items from it for gems. Load yields a
 * record that has a variable and items, or nothing. Buy asks the game to take the gems and, once
 * they are paid, records the item under the closet section that CostsGems looks in, so that a
 * bought item stops being for sale.
 */
#include "story/popups/in_game_shop.h"

#include "characters/wardrobe/wardrobe_keys.h"
#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/state/game.h"
#include "home/catalogue/book_paths.h"
#include "integrations/analytics/analytics.h"
#include "online/downloads/resources_ex.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {

REGISTER_COMPONENT(InGameShop);

void InGameItemShop::Describe(Schema<InGameItemShop>& schema) {
  schema.Field("gems", &InGameItemShop::gems);
  schema.Field("img", &InGameItemShop::img);
  schema.Field("value", &InGameItemShop::value);
}

bool InGameItemShop::CostsGems() const {
  return gems > 0 && !App::Game()->ClosetItem_Owned(ClosetSection::unknown, value);
}

void InGameShopData::Describe(Schema<InGameShopData>& schema) {
  schema.Field("header", &InGameShopData::header);
  schema.Field("variable", &InGameShopData::variable);
  schema.Field("items", &InGameShopData::items);
}

std::string InGameShopData::PathOf(std::string_view book_key, std::string_view name) {
  return BookResource(book_key, "ItemShops/").append(name);
}

std::optional<InGameShopData> InGameShopData::Load(std::string_view book_key, std::string_view name) {
  const std::string path = PathOf(book_key, name);
  const ResourcesEx::TextAsset text = ResourcesEx::LoadText(path);
  if (!text) {
    Log::Error("There is no item shop at {}", path);
    return std::nullopt;
  }
  auto data = TryParseRecord<InGameShopData>(*text);
  // A record can parse and still be useless: without a variable the choice has nowhere to go, and
  // without items there is nothing to pick.
  if (data && !data->variable.empty() && !data->items.empty()) return data;
  Log::Error("<b>JSON Deserialize error.</b>{}", *text);
  Log::Error("Corrupted JSON");
  return std::nullopt;
}

void InGameShop::Buy(const InGameItemShop& item, Action on_confirm, Action on_cancel) {
  if (!item.CostsGems()) return;
  const NarrativeCanvasParams& episode = NarrativeCanvas::sharedParams;
  // Book 3, volume 1, episode 4 and value "hat" give NARRATIVE_S03_V01_E04_ITEMhat.
  const std::string tag = fmt::format("NARRATIVE_S{:02}_V{:02}_E{:02}_ITEM{}", episode.bookID, episode.volumeIDSN2,
                                      episode.episodeInVol, item.value);
  // The item is copied because payment may end after the caller's reference has gone. It is saved
  // as owned before on_confirm, which may ask CostsGems again.
  const auto on_paid = [item, on_confirm = Owned(this, std::move(on_confirm))]() mutable {
    App::Game()->ClosetItem_Save(ClosetSection::unknown, item.value, item.gems);
    Analytics::Send_VirtualCurrencySpend("GEM", "CLOSET_" + item.value, item.gems);
    if (const auto runner = App::GetRunner()) runner->OnEvent({"updateBadges"});
    on_confirm();
  };
  App::Game()->TryConsumeGems(item.gems, tag, "customisation_gems", on_paid, std::move(on_cancel));
}

}  // namespace tidemates
