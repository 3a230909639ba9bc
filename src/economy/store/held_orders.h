// Orders of another account than the one whose save this device has taken: they were paid or claimed here under that
// account, but its save never received them. They wait on the device, in a small file of their own that joins the
// commit of the save which let them go, and are granted once that account's save is next made one with its cloud copy
// here, unless it holds them by then.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/items/unsettled_grants.h"

namespace tidemates::HeldOrders {

inline constexpr char kFile[] = "heldorders.dat";

// Keeps them for their users; an order that waits already is kept once.
void Hold(const std::vector<UnsettledGrant>& grants);
// The names of the orders that wait.
std::vector<std::string> Names();
// Whether orders of `user` wait.
bool WaitFor(std::string_view user);
// Whether the order of that name waits: it is granted in its user's save, and the store's report of it again grants
// nothing in this one.
bool Holds(std::string_view order);
// Grants to the saved game the orders of `user` that it does not hold, and lets them all go; the caller saves. Whether
// anything was granted.
bool GrantTo(std::string_view user);

}  // namespace tidemates::HeldOrders
