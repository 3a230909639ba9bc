// The commands and functions through which a story touches the player's wardrobe, and what a choice needs to sell the
// outfit that is being tried on.
#pragma once

#include <string>

namespace tidemates {

class NarrativeCanvas;

// What the book says of the item worn in `section`, where "dress" is the section of the player's dress. Empty when it
// says nothing, though a development build shows the gap.
std::string GetClosetProperty(const NarrativeCanvas& canvas, const std::string& section, const std::string& property);

// In gems; 0 when the player owns it, or nothing is being tried on.
int GetTryOutfitPrice();
// Makes it the player's own, and worn. False when nothing is being tried on.
bool ApplyTryOutfit(int price);
// Tells the player that this one is free.
void OutFitPopUpAlert();

}  // namespace tidemates
