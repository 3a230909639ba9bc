// The grants made while the saved game on this device and its cloud copy are not known to be one: from the start of a
// cloud check or an account switch on, until an upload that carries them has landed: the player's choice may come in a
// later launch, and another device may send a save meanwhile. Whichever save the player then keeps holds each of them
// once.
//
// Each grant is noted in the saved game itself, so that it reaches the file in the same write as what it granted.
// Taking the cloud's copy applies the notes again over it. The notes stay until the backend has acknowledged a save
// that holds them: until then the game may ask again, and taking the cloud's copy then must grant them once more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/items/game_item.h"
#include "engine/base/json.h"

namespace tidemates {

struct UnsettledGrant {
  static void Describe(Schema<UnsettledGrant>& schema);

  std::vector<GameItem> items;
  std::string source;  // the items' analytics source
  // The store's order whose contents were granted, as `GrantedOrders` names it.
  std::string order;
  // Of an order: the user under whom it was paid or claimed; empty when nobody was, or for a note of an older version.
  std::string user;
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
  // Given by `Note`. A saved game lists the ids of the notes whose grants it holds, and a copy of it that another
  // device has taken and saved on lists them still: a note whose upload arrived without an answer is not granted again
  // over it.
  std::string id;
};

namespace UnsettledGrants {

// Whether grants are noted now: while the cloud sync notes them (`CloudSync::NoteGrants`), or while an earlier launch's
// notes wait for a choice.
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
// The notes that the saved game holds.
std::vector<UnsettledGrant> Notes();
// Over the saved game that has just replaced the old one, but for the orders and the notes that it lists already; the
// notes go into it, for the caller's save.
void ApplyAgain(const std::vector<UnsettledGrant>& grants);
// Grants it to the saved game as it stands, without noting it and without the earn events, which went out with the
// first grant.
void Apply(const UnsettledGrant& grant);
// Whether the saved game holds notes.
bool Pending();
// The notes as they stand, as JSON: the grants that a save handed to the upload holds.
Json Noted();
// The notes that a copy of the saved game holds.
Json Noted(const Json& tree);
// The cloud holds what these notes granted: they go, and the saved game is written without them.
void Acknowledge(const Json& landed);
// Removes the notes from a copy of the saved game that goes to the cloud.
void Strip(Json& tree);

}  // namespace UnsettledGrants

}  // namespace tidemates
