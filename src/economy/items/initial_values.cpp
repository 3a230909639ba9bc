#include "economy/items/initial_values.h"

#include <map>

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "economy/items/game_item.h"
#include "integrations/analytics/analytics.h"

namespace tidemates::InitialValues {
namespace {

bool arrived = false;
std::optional<int> gems;
std::optional<int> tickets;
// The other balances', by kind.
std::map<GameItemType, std::optional<int>> others;

void TakeNumber(const Json& value, std::optional<int>& held) {
  const std::optional<std::int64_t> number = value.is_number() ? AsInteger(value) : std::nullopt;
  if (!held && number && std::in_range<int>(*number)) held = static_cast<int>(*number);
}

}  // namespace

void LoadJson(std::string_view json) {
  arrived = true;
  const std::optional<Json> record = TryParseJson(json);
  if (!record) {
    Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_INITIAL_VALUES");
    return;
  }
  TakeNumber(Member(*record, INITIAL_GEMS), gems);
  TakeNumber(Member(*record, INITIAL_TICKETS), tickets);
  for (const ItemKind& kind : kItemKinds) {
    if (IsPlainBalance(kind)) TakeNumber(Member(*record, kind.balance), others[kind.type]);
  }
}

bool Exists() { return arrived; }

int Gems() {
  const int value = gems.value_or(App::Game()->Gems());
  Log::Info("--- INITIAL GEMS: {}", value);
  return value;
}

int Tickets() {
  const int value = tickets.value_or(Config::TicketsMaxAmount());
  Log::Info("--- INITIAL TICKETS: {}", value);
  return value;
}

int Amount(GameItemType kind) {
  const ItemKind* row = FindKind(kind);
  const int value = others[kind].value_or(row != nullptr ? row->starting : 0);
  Log::Info("--- INITIAL {}: {}", row != nullptr ? row->name : "?", value);
  return value;
}

}  // namespace tidemates::InitialValues
