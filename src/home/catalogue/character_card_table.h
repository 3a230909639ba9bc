// The cast of each book with the cards that the player has collected, for the home screen's cast page.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "home/catalogue/book_character_card.h"

namespace tidemates {

class SceneObject;
struct NarrativeVarTidemate;

// Both are empty for a cast member whose card the player lacks.
struct LibraryCharacterCard {
  std::optional<BookCharacterCard> card;
  std::shared_ptr<const NarrativeVarTidemate> narrativeInfo;
};

class CharacterCardTable {
 public:
  // Those with a card come first, alphabetically and in lower case; the others follow as the book lists them.
  using Cards = OrderedMap<std::string, LibraryCharacterCard>;

  // Does nothing once it has found the book's whole cast. The story variables that it loads stay on `owner`. A failure
  // is logged and keeps what was found.
  void Calculate(const Ref<SceneObject>& owner, const std::string& book_key);
  // Empty before `Calculate`.
  Cards Get(const std::string& book_key) const { return books_.contains(book_key) ? books_.at(book_key) : Cards(); }

 private:
  std::map<std::string, Cards> books_;
  std::set<std::string> complete_;
};

}  // namespace tidemates
