// The player's assignments to remote A/B tests. They live in the saved game alone, so they never change and they
// follow the player to another device.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace tidemates {

namespace ABTests {

// {"enabled": true}
void LoadTestS5UnlockAllCloset(std::string_view json);
// {book id: {episode: variant}}
void LoadTestNarrative(std::string_view json);

bool AB_S5UnlockAllCloset();
// What to append to the name of the episode's story program; usually nothing. `season` is the book's number.
std::string AB_Narrative(int season, int episode);

}  // namespace ABTests

namespace JSONObjectSunmere {

// Adds to `left` what only `right` has, through nested objects. Arrays are never merged.
void MergeNoOverwrite(Json& left, const Json& right);

}  // namespace JSONObjectSunmere
}  // namespace tidemates
