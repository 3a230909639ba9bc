/*
 * Copies remote test assignments into the saved game and reads them back. Both loaders skip an
 * unset record, and what is already stored wins over what arrives: the closet flag is only ever
 * switched on here, and narrative variants are merged in without overwriting.
 */
#include "core/config/ab_tests.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

bool IsUnset(std::string_view json) { return json.empty() || json == "{}"; }

// Null when the record is malformed.
Json ParseRecord(std::string_view json, const std::string& key_name) {
  std::optional<Json> record = TryParseJson(json);
  if (!record) Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, key_name);
  return record.value_or(Json());
}

}  // namespace

void ABTests::LoadTestS5UnlockAllCloset(std::string_view json) {
  if (IsUnset(json)) return;
  if (AB_S5UnlockAllCloset()) {
    Log::Info("--- S5UnlockAllCloset previously set");
    return;
  }
  const Json record = ParseRecord(json, "KEY_AB_S5_UNLOCK_ALL_CLOSET");
  // Only a JSON true switches the test on; the text "true", the number 1 or a malformed record
  // leaves it off.
  if (Member(record, "enabled") != Json(true)) return;
  App::Game()->SetABS5UnlockAllCloset(true);
  App::Game()->Save();
}

void ABTests::LoadTestNarrative(std::string_view json) {
  if (IsUnset(json)) return;
  const Json record = ParseRecord(json, "KEY_AB_NARRATIVE");
  if (record.is_null()) return;

  // A book that came from the cloud as an array would never merge. The store keeps the variants that it holds.
  Json narrative = Json::object();
  const Json stored = App::Game()->ABNarrative();
  for (const auto& [book, variants] : stored.items()) {
    if (!variants.is_array()) narrative[book] = variants;
  }
  // With {"1": {"3": "b"}} stored, an incoming {"1": {"3": "c", "4": "a"}} gives {"1": {"3": "b",
  // "4": "a"}}.
  JSONObjectSunmere::MergeNoOverwrite(narrative, record);
  App::Game()->ABNarrativeSave(narrative);
}

bool ABTests::AB_S5UnlockAllCloset() { return App::Game()->ABS5UnlockAllCloset(); }

std::string ABTests::AB_Narrative(int season, int episode) {
  const Ref<Game> game = App::Game();
  std::string variant = game->GetString(std::to_string(episode), game->abTestsNarrative() / std::to_string(season));
  // Trims the end only. For a blank text the search gives npos, and npos + 1 wraps to 0, so
  // everything is erased.
  variant.erase(variant.find_last_not_of(" \t\r\n") + 1);
  return ToLower(variant);
}

void JSONObjectSunmere::MergeNoOverwrite(Json& left, const Json& right) {
  // A null left side takes the whole right side; any other left value that is not an object is
  // kept as it is.
  if (left.is_null()) {
    left = right;
    return;
  }
  if (!left.is_object() || !right.is_object()) return;
  for (const auto& [name, value] : right.items()) {
    if (!left.contains(name)) {
      left[name] = value;
    } else if (value.is_structured()) {
      MergeNoOverwrite(left[name], value);
    }
  }
}

}  // namespace tidemates
