// The store's catalogue, reached as `App::ShopConfig()`, and the purchases that were started but not yet granted.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/game_item.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace tidemates {

class PopupStore;

class ShopConfig : public Component {
 public:
  // A pack, a sale or an offer. Times are epoch seconds on the device's clock.
  class ShopConfigItem : public std::enable_shared_from_this<ShopConfigItem> {
   public:
    static void Describe(Schema<ShopConfigItem>& schema);

    // Creates the entry's tile, which slides in after `delay`; false when its product or its template is missing.
    bool Instance(const PopupStore& popup, Seconds delay, std::int64_t now);
    Ref<SceneObject> GetInstance() const { return instance_; }
    // Hides the tile once the entry can no longer be bought.
    void SyncUI() const;

    bool CheckAvailableAfterPurchases() const;
    bool InWindow(std::int64_t now) const { return now >= start && (end == 0 || now < end); }
    // The first of that kind, or null.
    const GameItem* FindItem(GameItemType type) const;

    std::string uid;  // the short id of its product
    std::string title;
    std::string prefab;  // its tile, under "StoreItems/"
    int order = 0;
    bool hidden = false;
    bool baseStore = false;  // also in the short store
    std::string label;
    std::string badge;
    int quantityOrig = 0;
    std::string info;
    std::vector<GameItem> content;
    std::string newpriceid;  // the product that is sold instead during a sale
    int start = 0;
    int end = 0;       // 0 is open-ended
    int duration = 0;  // of a special offer, from its selection
    bool offer = false;
    std::string name;  // of the sale or offer
    std::string discount;
    std::string condition;
    std::string basePriceInUsd;

   private:
    Ref<SceneObject> instance_;
  };

  // Shared, as tiles and started purchases outlast a reloaded catalogue.
  using Entry = std::shared_ptr<ShopConfigItem>;

  struct ShopConfigData {
    static void Describe(Schema<ShopConfigData>& schema);
    // Names each entry after its key. Throws `DataError`.
    static ShopConfigData Parse(std::string_view json);

    Entry Find(std::string_view id) const;

    std::string uid;
    std::string version;
    std::string tag;
    OrderedMap<std::string, Entry> shopItems;
    std::vector<std::string> inapps;
  };

  static constexpr char PENDING_ENCRYPTED_FILE[] = "pending.dat";

  // A catalogue without entries or products gives way to the built-in one; a malformed text changes nothing.
  void LoadFromJSON(const std::string& json, bool from_remote);
  // The products to register with the store; empty while no catalogue is loaded.
  std::vector<std::string> GetInAppList() const { return data_.inapps; }
  // Sorted by `order`.
  std::vector<Entry> GetItemList() const;
  Entry Find(std::string_view id) const { return data_.Find(id); }

  // Remembers, also on disk, the entry whose purchase is about to start.
  void SetLastItemPurchased(Entry entry);
  // That entry, if `id` is one of its products; it is then forgotten and no longer pending.
  Entry TakeLastItemPurchased(std::string_view id);
  // Removes every pending purchase of the product and gives the newest. Sales come before regular prices.
  Entry FindInPending(std::string_view id);

 private:
  void ConsumePending(const Entry& entry);
  std::vector<Entry>& LoadPending();
  void SavePending();

  ShopConfigData data_;
  Entry lastItemPurchased_;
  std::optional<std::vector<Entry>> pendingPurchases_;
};

}  // namespace tidemates
