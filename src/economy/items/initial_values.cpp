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
// As sent: each is held to its kind's range where it is read, so that the fallback is the getter's.
std::optional<std::int64_t> gems;
std::optional<std::int64_t> tickets;

void TakeNumber(const Json& record, const char* name, std::optional<std::int64_t>& held) {
  const Json& value = Member(record, name);
  if (held || !value.is_number()) return;
  held = AsInteger(value);
  if (!held) Log::Warning("The initial {} are {}, which is refused: it is no whole number", name, DumpJson(value));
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
  TakeNumber(*record, INITIAL_GEMS, gems);
  TakeNumber(*record, INITIAL_TICKETS, tickets);
}

bool Exists() { return arrived; }

bool GivesGems() { return gems && *gems >= 0 && *gems <= RangeOf(GameItemType::gems)->high; }

int Gems() {
  const int balance = App::Game()->Gems();
  const int value = gems ? ConfiguredAmount(GameItemType::gems, *gems, balance, "The initial gems") : balance;
  Log::Info("--- INITIAL GEMS: {}", value);
  return value;
}

int Tickets() {
  const int most = Config::TicketsMaxAmount();
  const int value = tickets ? ConfiguredAmount(GameItemType::lives, *tickets, most, "The initial tickets") : most;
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
