/*
 * Keeps grants that belong to another account in one small file, which is read anew whenever it is
 * needed, as no copy stays in memory. Hold adds to the list, the queries look through it, and
 * GrantTo takes one user's share out and applies what the save lacks. Both rewrite the whole list
 * that they have just read.
 */
#include "economy/store/held_orders.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/state/player_file.h"
#include "economy/store/granted_orders.h"
#include "engine/base/log.h"

namespace tidemates::HeldOrders {
namespace {

constexpr char kOrders[] = "orders";

std::vector<UnsettledGrant> Read() {
  const std::optional<Json> file = PlayerFile::Read(kFile);
  if (!file) return {};
  try {
    return FromJson<std::vector<UnsettledGrant>>(Member(*file, kOrders));
  } catch (const DataError& error) {
    Log::Error("The orders held for other accounts cannot be read: {}", error.what());
    return {};
  }
}

void Write(const std::vector<UnsettledGrant>& grants) {
  // An empty list is stored as no file at all, which Read turns back into an empty list.
  if (grants.empty()) {
    App::DeleteFile(kFile, {"Data"});
    return;
  }
  if (!PlayerFile::Write(kFile, {{kOrders, ToJson(grants)}})) Log::Error("The orders held for other accounts are lost");
}

}  // namespace

void Hold(const std::vector<UnsettledGrant>& grants) {
  std::vector<UnsettledGrant> held = Read();
  const auto waits = [&held](const UnsettledGrant& grant) {
    return std::ranges::any_of(held, [&](const UnsettledGrant& other) { return other.order == grant.order; });
  };
  std::vector<UnsettledGrant> added;
  for (const UnsettledGrant& grant : grants) {
    // The first grant of an order brings all its parts into the list, so the later parts are found
    // waiting and skipped: for A, A, B the first A adds both, the second none, and B itself.
    if (grant.order.empty() || grant.user.empty() || waits(grant)) continue;
    // An order's grants come together.
    std::ranges::copy_if(grants, std::back_inserter(added),
                         [&](const UnsettledGrant& part) { return part.order == grant.order; });
    held.insert(held.end(), added.begin(), added.end());
    for (const UnsettledGrant& part : added) Log::Info("--- Held for {}: {}", part.user, DumpJson(ToJson(part)));
    added.clear();
  }
  Write(held);
}

bool WaitFor(std::string_view user) {
  return !user.empty() && std::ranges::any_of(Read(), [&](const UnsettledGrant& grant) { return grant.user == user; });
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const UnsettledGrant& grant : Read()) names.push_back(grant.order);
  return names;
}

bool Holds(std::string_view order) {
  return std::ranges::any_of(Read(),
                             [&](const UnsettledGrant& grant) { return GrantedOrders::SameOrder(grant.order, order); });
}

bool GrantTo(std::string_view user) {
  std::vector<UnsettledGrant> held;
  std::vector<UnsettledGrant> theirs;
  for (UnsettledGrant& grant : Read()) (grant.user == user ? theirs : held).push_back(std::move(grant));
  if (theirs.empty()) return false;
  // Those that the save lists are in it; an order's grants all count once it is listed, so decide for all first.
  std::vector<UnsettledGrant> missing;
  for (const UnsettledGrant& grant : theirs) {
    if (!GrantedOrders::Lists(grant.order)) missing.push_back(grant);
  }
  for (const UnsettledGrant& grant : missing) {
    Log::Info("--- Granted to the account that paid for it: {}", DumpJson(ToJson(grant)));
    UnsettledGrants::Apply(grant);
  }
  // All of the user's orders leave the list, also those that the save had already; if it had them
  // all, the result is false.
  Write(held);
  return !missing.empty();
}

}  // namespace tidemates::HeldOrders
