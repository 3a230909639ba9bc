// The store's latest orders whose contents the saved game holds. The store reports an order until it has been told to
// finish it, so also after a kill that came between the grant's save and that answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/items/unsettled_grants.h"
#include "services/store/store.h"

namespace tidemates::GrantedOrders {

// The names of claimed messages begin with it; the saved game keeps as many of them as of store orders, apart.
inline constexpr std::string_view kClaimPrefix = "inbox:";

// The user under whom an order is paid or claimed now: the account signed in on the device, anonymous or not, even
// while the backend cannot be reached; empty when nobody is.
std::string Owner();

bool Has(const services::Purchase& purchase);
// Whether the saved game holds the order of that name.
bool Lists(std::string_view order);
// `App::OnBuyIAP`, with the order noted in the same save as its contents.
bool Grant(const services::Purchase& purchase);
// Whether the order's grant is on disk: in the saved game, or among the grants that wait for it to be written.
bool Kept(const services::Purchase& purchase);
// The records of the orders that this install's store has finished since they were granted are no longer open: marks
// may stand for them. An open record stays, named, for the store's report of it again, wherever the save goes. Whether
// any was closed; the caller saves.
bool CloseFinished();
// Notes an order by its name, as `Grant` does; the oldest of its kind leaves a full list.
void Remember(const std::string& order);
// The orders that the saved game holds, by their names, oldest first.
std::vector<std::string> Names();

// The name of an order paid or claimed now: under a user, it carries its origin (this device and that user) and its
// number among the origin's orders, one more than any that the saved game, the orders held here or the device's own
// count of them know.
std::string Numbered(std::string_view order);
// An order that ends without a record, as one that granted nothing or was not granted, gives its number back and is
// listed by its name without it: a number that no save holds would keep every later record of its origin in the node.
void GiveBack(std::string_view order);
// Whether two names are of one order: the store reports an order again by its name without the origin and number.
bool SameOrder(std::string_view a, std::string_view b);
// This device's name among those that hold a user's save ("orderdevices" in the user's node).
std::string ThisDevice();
// Whether an older version, which neither numbers orders nor weighs marks, wrote the records of `prefs`.
bool WrittenByOlderVersion(const Json& prefs);

// What each order that the saved game lists granted, and under whom, uploaded with it, so that a device that keeps its
// own save over another's can grant the other's orders in it. A numbered order's record stays until every device
// listed in the user's node holds it (`Dropped`); an order without a number (paid with nobody signed in, or named by
// an older version) keeps its record for 180 days after the save's latest order. A record costs little more than the
// order's name.
void RecordContents(const UnsettledGrant& grant);
// The orders of `user` (and those of nobody in particular) that `other` (a saved game's "prefs") holds and `kept`
// lacks, as the grants that they made: those that it records, and those that its marks of dropped records cover
// beyond `kept`'s, as what they granted together less what `kept` holds of them. An unnumbered order that may have
// left `kept`'s records or list is not counted as missing: one older than all those of a full list of an older
// version, or near the age at which records go.
std::vector<UnsettledGrant> MissingFrom(const Json& kept, const Json& other, std::string_view user = {});
// After the grants of `MissingFrom`, the saved game holds all that `other`'s marks of `user` cover: it takes them.
void TakeMarks(const Json& other, std::string_view user);
// For each origin of `user`'s orders, the number up to which `prefs` holds every one: a device's entry in the node.
Json Taken(const Json& prefs, std::string_view user);
// The node's devices ("orderdevices") once `device` has written its entry: what its save holds (as `Taken` gives).
// Every other entry is one upload further behind; one that has fallen this far behind goes, as a device that is not
// listed merges by the marks all the same, and only holds the drops back while it is listed.
inline constexpr int kMostUploadsBehind = 1000;
// Stands for every device of an older version that holds the user's save: it neither writes an entry nor weighs marks,
// and would grant a dropped order again, or lose it, so nothing is dropped once one has written the node after a
// version that lists devices (a node that lists none was last written before the first of them). It never falls
// behind.
inline constexpr char kOlderVersion[] = "olderversion";
Json Listed(Json devices, const std::string& device, Json taken);
// `prefs` without the records of `user`'s orders that every entry of `devices` (origin to number, as `Taken` gives)
// and `prefs` itself hold: each origin's are left to a mark, its number with what they granted together.
Json Dropped(Json prefs, std::string_view user, const Json& devices);
// The orders that `prefs` records as another user's than `user`, as the grants that they made.
std::vector<UnsettledGrant> OthersIn(const Json& prefs, std::string_view user);
// The one rule for a saved game that a device lets go, wholly or in part, for one of `user` (`left` is its "prefs"):
// each order that it records as another user's waits on the device for that user's save (`HeldOrders`), in the commit
// that lets it go. Every path that drops such a record calls it.
void HoldOthers(const Json& left, std::string_view user);
// The saved game becomes `user`'s: the records and marks of other users' orders go, and their orders are held.
void KeepOnlyFor(std::string_view user);
// The orders that `from` paid or claimed are `to`'s from now on: in `prefs` (a saved game's "prefs"), which comes back,
// or in the saved game.
Json Adopted(Json prefs, std::string_view from, std::string_view to);
void Adopt(std::string_view from, std::string_view to);

// The purchase statistics of one more purchase; `usd` is the entry's price in dollars, as text.
void RecordPurchaseFacts(std::string_view product_id, std::string_view currency, std::string_view usd);

}  // namespace tidemates::GrantedOrders
