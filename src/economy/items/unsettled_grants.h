// The grants made while the saved game on this device and its cloud copy are not known to be one: from the start of a
// cloud check until it has settled, which may be a later launch. Whichever save the player then keeps holds each of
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
// Adds the grant to the saved game while open; the caller saves, as for the grant itself. Before the saved game may be
// written at all, it also goes to `EarlyGrants`.
void Note(UnsettledGrant grant);
// Adds it whether or not a check is under way: for a grant that has reached no saved game yet, and so no cloud copy.
void Keep(UnsettledGrant grant);
// Takes back the notes of an order whose grant has failed.
void Withdraw(std::string_view order);
// Names the store's order whose grant is under way in every note made until the next `EndOrder`, so that a copy that
// already lists the order does not get its contents again.
void BeginOrder(std::string order);
void EndOrder();
// Ends the noting, and gives what was noted, for the cloud's copy that is about to replace the saved game.
std::vector<UnsettledGrant> Take();
// Over the saved game that has just replaced the old one, but for the orders that it lists already.
void ApplyAgain(const std::vector<UnsettledGrant>& grants);
// Grants it to the saved game as it stands, without noting it and without the earn events, which went out with the
// first grant.
void Apply(const UnsettledGrant& grant);
// The two saves are one: drops the notes, and saves when there were any.
void Close();

}  // namespace UnsettledGrants

}  // namespace tidemates
