// The grants made before the saved game may be written at all, that is before the launch has the remote initial values
// (`Game::MayWrite`). Until then a grant lives in the tree in memory only, while what it consumed elsewhere, such as a
// store's pending purchase, reaches the disk. So each such grant is also kept in a small file of its own, which joins
// the same commit. A launch applies what the file holds over the saved game that it loads, and the first save that
// writes the tree removes the file in the same commit: each grant reaches the saved game once.
#pragma once

#include <string_view>

#include "economy/items/unsettled_grants.h"

namespace tidemates::EarlyGrants {

inline constexpr char kFile[] = "earlygrants.dat";

// Keeps the grant while the tree cannot be written; does nothing after.
void Note(const UnsettledGrant& grant);
// Takes back what was kept of an order whose grant has failed.
void Withdraw(std::string_view order);
// Whether the grant of that order is kept on disk.
bool Keeps(std::string_view order);

// At start-up, once the saved game is loaded: applies the grants that an earlier launch kept, and keeps them on.
void ApplyKept();
// The tree is being written: the kept grants go in the same commit.
void TreeWritten();

}  // namespace tidemates::EarlyGrants
