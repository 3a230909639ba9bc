// What a story's item shop sells, and the purchase of one item. An item bought once stays owned for its book.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

struct InGameItemShop {
  static void Describe(Schema<InGameItemShop>& schema);

  // False once it is owned.
  bool CostsGems() const;

  int gems = 0;
  std::string img;    // a picture beside the shop's data
  std::string value;  // what the story variable receives; also the item's identity
};

struct InGameShopData {
  static void Describe(Schema<InGameShopData>& schema);

  // Where a book keeps a shop's data or picture.
  static std::string PathOf(std::string_view book_key, std::string_view name);
  // Nothing, with an error logged, when the shop is missing, malformed or empty.
  static std::optional<InGameShopData> Load(std::string_view book_key, std::string_view name);

  std::string header;
  std::string variable;
  std::vector<InGameItemShop> items;
};

class InGameShop : public Component {
 public:
  // Offers the store when gems are short. An item that costs nothing runs neither action.
  void Buy(const InGameItemShop& item, Action on_confirm, Action on_cancel = {});
};

}  // namespace tidemates
