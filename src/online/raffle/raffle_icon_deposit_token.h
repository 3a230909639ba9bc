// Flies newly earned tokens into the raffle's icon.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: plays nothing.
class RaffleIconDepositToken : public Component {
 public:
  void SetQuantity(int /*quantity*/) {}
  void Play() {}
  bool IsPlaying() const { return false; }
};

}  // namespace tidemates
