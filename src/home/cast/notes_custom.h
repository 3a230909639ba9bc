// A book's own layout for a character card. Its labels are found by name: "NameTx", and "Line0Tx" to "Line2Tx".
#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "home/catalogue/book_character_card.h"

namespace tidemates {

class NotesCustom : public Component {
 public:
  void Init(const std::optional<BookCharacterCard>& shown);

  std::optional<BookCharacterCard> card;
};

}  // namespace tidemates
