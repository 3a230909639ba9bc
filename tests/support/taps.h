// Walks through a screen whose every tap starts an animation.
#pragma once

#include <initializer_list>

#include "support/headless_game.h"

namespace tidemates::test {

// Gives each tap a second to play out.
inline void TapInTurn(HeadlessGame& game, std::initializer_list<const char*> targets) {
  for (const char* target : targets) {
    game.Tap(target);
    game.Wait(1s);
  }
}

}  // namespace tidemates::test
