#include "online/account/deletion_mark.h"

#include "core/app/app.h"
#include "core/state/player_file.h"
#include "core/util/util.h"
#include "economy/items/early_grants.h"
#include "economy/items/unsettled_grants.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"

namespace tidemates::AccountDeletion {
namespace {

// One of the player's files, which the wipe removes.
constexpr char kFile[] = "deletion.dat";
constexpr char kUser[] = "user";

// Read once: only this file changes the mark.
std::optional<std::string>& Mark() {
  static std::optional<std::string> mark = [] {
    const std::optional<Json> file = PlayerFile::Read(kFile);
    const std::optional<std::string> user = file ? AsText(Member(*file, kUser)) : std::nullopt;
    return user && !user->empty() ? user : std::nullopt;
  }();
  return mark;
}

// The orders among the grants that the saved game notes until an upload of them lands.
Json PaidOrders() {
  Json orders = Json::array();
  for (const Json& grant : UnsettledGrants::Noted()) {
    if (AsText(Member(grant, "order")).value_or("").empty()) continue;
    Log::Info("--- Kept for the next player: the order {}", DumpJson(Member(grant, "order")));
    // The account that paid is gone: the order is the next player's, whoever signs in.
    Json theirs = grant;
    theirs.erase("user");
    orders.push_back(std::move(theirs));
  }
  return orders;
}

}  // namespace

std::optional<std::string> Pending() { return Mark(); }

bool Begin(const std::string& user) {
  if (user.empty() || !PlayerFile::Write(kFile, {{kUser, user}}) || !FileCommit::Flush()) {
    Log::Error("--- The deletion of the account cannot be recorded, and does not start");
    // Its record may be on disk already, waiting to be put in place: a later commit removes it again.
    App::DeleteFile(kFile, {"Data"});
    return false;
  }
  Mark() = user;
  return true;
}

void Abandon() {
  Mark().reset();
  App::DeleteFile(kFile, {"Data"});
  FileCommit::Flush();
}

void Finish(bool keep_orders) {
  const Json orders = keep_orders ? PaidOrders() : Json::array();
  // The next launch applies them over the new player's first saved game, as grants made before it could be written.
  Core::Util::DeleteLocalData([&orders] {
    if (!orders.empty()) PlayerFile::Write(EarlyGrants::kFile, {{"grants", orders}});
  });
  // Not `App::ExitGame`, which would save the game again.
  Platform::Current().RequestQuit();
}

}  // namespace tidemates::AccountDeletion
