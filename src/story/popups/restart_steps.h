// What the eviction popup and the restart popup both do to play something of the current book again.
#pragma once

#include "engine/base/ref.h"

namespace tidemates::RestartSteps {

// Runs `restart` once the player has `cost` tickets, opening the store if need be. It spends none.
void WithTickets(int cost, const char* store_context, const Action& restart);
void DeleteAutosaves();
// The entertainment points and the count of episodes seen.
void ClearEpisodeCounts();

}  // namespace tidemates::RestartSteps
