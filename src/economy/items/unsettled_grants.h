// The grants made while the saved game on this device and its cloud copy are not known to be one: from the start of a
// cloud check until it has settled, which may be a later launch, and after that until an upload that carries them has
// landed (another device may have sent a save in the meantime). Whichever save the player then keeps holds each of
// them once.
//
// Each grant is noted in the saved game itself, so that it reaches the file in the same write as what it granted.
// Taking the cloud's copy applies the notes again over it, and that copy is written without them; keeping this device's
// save drops them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/items/game_item.h"

namespace tidemates {

struct UnsettledGrant {
  static void Describe(Schema<UnsettledGrant>& schema);

  std::vector<GameItem> items;
  std::string source;  // the items' analytics source
  // The store's order whose contents were granted, as `GrantedOrders` names it.
  std::string order;
  // A purchase's facts: the store's product id, its currency and the entry's price in dollars.
  std::string product;
  std::string currency;
  std::string usd;
  bool starter_offer = false;
  // The closet item that a reward released, by its section's name, its key and its book: the same one again, and
  // without the save that releasing it makes.
  std::string closet_section;
  std::string closet_item;
  std::string closet_season;
};

namespace UnsettledGrants {

// A cloud check has begun.
void Open();
// Whether grants are noted now.
bool IsOpen();
// Adds the grant to the saved game while open; the caller saves, as for the grant itself.
void Note(UnsettledGrant grant);
// Takes back the note of an order whose grant has failed.
void Withdraw(std::string_view order);
// Ends the noting, and gives what was noted, for the cloud's copy that is about to replace the saved game.
std::vector<UnsettledGrant> Take();
// Over the saved game that has just replaced the old one.
void ApplyAgain(const std::vector<UnsettledGrant>& grants);
// The two saves are one: drops the notes, and saves when there were any. Later grants are noted until `Acknowledge`.
void Close();
// The notes as they stand, as JSON: the grants that a save handed to the upload holds.
Json Noted();
// The cloud holds what these notes granted: they go, and the saved game is written without them.
void Acknowledge(const Json& landed);

}  // namespace UnsettledGrants

}  // namespace tidemates
