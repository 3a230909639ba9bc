#include "economy/items/initial_values.h"

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "economy/items/game_item.h"
#include "integrations/analytics/analytics.h"

namespace tidemates::InitialValues {
namespace {

// Each record as it came, from which `Amount` reads the other balances.
std::vector<Json> records;

bool arrived = false;
std::optional<int> gems;
std::optional<int> tickets;

void TakeNumber(const Json& value, std::optional<int>& held) {
  const std::optional<std::int64_t> number = value.is_number() ? AsInteger(value) : std::nullopt;
  if (!held && number && std::in_range<int>(*number)) held = static_cast<int>(*number);
}

}  // namespace

void LoadJson(std::string_view json) {
  arrived = true;
  const std::optional<Json> record = TryParseJson(json);
  if (record) records.push_back(*record);
  if (!record) {
    Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_INITIAL_VALUES");
    return;
  }
  TakeNumber(Member(*record, INITIAL_GEMS), gems);
  TakeNumber(Member(*record, INITIAL_TICKETS), tickets);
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
  if (row == nullptr) return 0;
  int value = row->starting;
  // The first record that holds it, as a value that is held already stays.
  for (const Json& record : records) {
    const Json& member = Member(record, row->balance);
    if (!member.is_number()) continue;
    value =
        ConfiguredAmount(kind, AsInteger(member).value_or(-1), row->starting, fmt::format("The initial {}", row->name));
    break;
  }
  Log::Info("--- INITIAL {}: {}", row->name, value);
  return value;
}

}  // namespace tidemates::InitialValues
