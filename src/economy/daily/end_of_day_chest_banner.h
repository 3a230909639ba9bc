// The season preview's banner of the next chest.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: shows nothing.
class EndOfDayChestBanner : public Component {
 public:
  void SetBook(const std::string& /*book_key*/) {}
};

}  // namespace tidemates
