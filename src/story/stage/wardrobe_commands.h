// What a choice needs to sell the outfit that is being tried on.
#pragma once

namespace tidemates {

// Incomplete: no outfit can be tried on.
inline int GetTryOutfitPrice() { return 0; }
inline bool ApplyTryOutfit(int /*price*/) { return false; }
inline void OutFitPopUpAlert() {}

}  // namespace tidemates
