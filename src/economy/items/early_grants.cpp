/*
 * Keeps a list of grants in memory and mirrors it to a small file for as long as the saved game
 * may not be written. `Note` and `Withdraw` rewrite the file whole, `ApplyKept` brings it back at
 * the next launch, and `TreeWritten` ends it.
 */
#include "economy/items/early_grants.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "engine/base/log.h"

namespace tidemates::EarlyGrants {
namespace {

constexpr char kGrants[] = "grants";

std::vector<UnsettledGrant> kept;
// Whether the file is on disk or about to be.
bool stored = false;

// A failed write does not clear the flag: the file of an earlier write may still be there, and
// `TreeWritten` has to delete it.
void Write() { stored = PlayerFile::Write(kFile, {{kGrants, ToJson(kept)}}) || stored; }

}  // namespace

void Note(const UnsettledGrant& grant) {
  if (App::Game()->MayWrite()) return;
  kept.push_back(grant);
  Write();
}

void Withdraw(std::string_view order) {
  if (std::erase_if(kept, [&](const UnsettledGrant& grant) { return grant.order == order; }) > 0) Write();
}

bool Keeps(std::string_view order) {
  // Grants without an order have an empty one, which would otherwise match any of them.
  return !order.empty() && PlayerFile::Written(kFile) &&
         std::ranges::any_of(kept, [&](const UnsettledGrant& grant) { return grant.order == order; });
}

void ApplyKept() {
  kept.clear();
  const std::optional<Json> file = PlayerFile::Read(kFile);
  // Set even when the file cannot be read, so that the next save of the tree removes it.
  stored = PlayerFile::Exists(kFile);
  if (!file) return;
  try {
    kept = FromJson<std::vector<UnsettledGrant>>(Member(*file, kGrants));
  } catch (const DataError& error) {
    return Log::Error("The grants kept for the saved game cannot be read: {}", error.what());
  }
  for (const UnsettledGrant& grant : kept) {
    Log::Info("--- Granted from before the saved game could be written: {}", DumpJson(ToJson(grant)));
    // No cloud copy can hold it: it never reached a saved game.
    UnsettledGrants::Keep(grant);
    UnsettledGrants::Apply(grant);
  }
}

void TreeWritten() {
  // Only the first save after a write has anything to delete; the exchange makes the later ones
  // return at once.
  if (!std::exchange(stored, false)) return;
  kept.clear();
  App::DeleteFile(kFile, {"Data"});
}

}  // namespace tidemates::EarlyGrants
