#include "driver/steady.h"

#include <re2/re2.h>

#include "engine/base/strings.h"

namespace tidemates::driver {
namespace {

// Values that follow the clock or the time spent playing, and identities drawn at random at the first launch, rather
// than what the player did.
constexpr std::string_view kVolatileKeys[] = {"playtimeSeconds", "analyticsinstanceid", "appsflyer_id",
                                              // The version of the downloaded content, which is left out too.
                                              "__pcm_manifest_version__",
                                              // The live event's copy of the backend's wallet, fetched at a launch.
                                              "wallet",
                                              // How far each device's save holds the account's orders, which
                                              // follows from when its uploads went rather than from what was played.
                                              "orderdevices"};

// The count of launches, which a launch raises and the next save of any kind writes: a grant that a relaunch finishes
// saves it with one launch more than a grant made at once. So the saved game's count, and its copy in the summary
// "gems;tickets;launches;book;episode", read "L".
constexpr std::string_view kLaunchCount = "gamesplayed";

// Drawn at random by each claim of an inbox message, and by each save (its identity, and the ids of the grant notes
// that it holds): only whether there is one tells two runs apart. So too the marks of the saves sent to the cloud, and
// the version tag of the cloud's copy, which follows from them.
constexpr std::string_view kRandomTokens[] = {"claimToken", "saveid", "heldgrants",
                                              // The test store's own part of each order id (below).
                                              "install",
                                              // This device's name among those that hold a user's save (below),
                                              // and the test store's identity of the install that it was made on.
                                              "orders/device", "orders/install"};
constexpr std::string_view kRandomPrefixes[] = {"cloud/last_upload/", "cloud/tag/"};

bool IsRandomToken(std::string_view key) {
  return std::ranges::find(kRandomTokens, key) != std::end(kRandomTokens) ||
         std::ranges::any_of(kRandomPrefixes, [&](std::string_view prefix) { return key.starts_with(prefix); });
}

// A moment between 2017 and 2036, in seconds or milliseconds.
bool IsTime(double number) { return (number > 1.5e9 && number < 2.1e9) || (number > 1.5e12 && number < 2.1e12); }

}  // namespace

// Two runs that are killed at different moments differ in their times, and two installations in the player's id and in
// the test store's order ids, so each time is "T", the id is "$uid", the id of another account of the device, such as
// the one left by a switch, is "$other", an order id "TEST-I-000001", this device's name in the user's node "zD",
// the origin of its orders "oO" and the digest of the names of the orders that a mark covers "N".
std::string Steady(const std::string& text, const std::string& uid) {
  static const RE2 other_id(R"(\b[A-Za-z0-9]{28}\b)");
  // Seconds or milliseconds since 1970, or a date and time as the autosave writes them, "3/4/2026 12:00:03 PM".
  static const RE2 time_in_text(
      R"(\b(1[5-9]|20)[0-9]{8}([0-9]{3})?\b|\b[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M\b)");
  static const RE2 test_order(R"(\bTEST-[0-9a-f]{12}-)");
  // The device's name in the user's node, and the origin of its orders, which follows from it and the user.
  static const RE2 order_device(R"(\bz[0-9a-f]{15}\b)");
  static const RE2 order_origin(R"(\bo[0-9a-f]{9}\b)");
  // The same, as the node's other keys that the device keeps in a text.
  static const RE2 order_devices(R"("orderdevices":\{(?:[^{}]|\{[^{}]*\})*\},?)");
  // Of names that hold the install's own part, in the marks that the save keeps in a text.
  static const RE2 mark_names(R"((names\\?"\s*:\s*\\?")[0-9a-f]{16})");
  std::string steady = uid.empty() ? text : ReplaceAll(text, uid, "$uid");
  RE2::GlobalReplace(&steady, order_devices, "");
  RE2::GlobalReplace(&steady, test_order, "TEST-I-");
  RE2::GlobalReplace(&steady, order_device, "zD");
  RE2::GlobalReplace(&steady, order_origin, "oO");
  RE2::GlobalReplace(&steady, mark_names, "\\1N");
  RE2::GlobalReplace(&steady, time_in_text, "T");
  RE2::GlobalReplace(&steady, other_id, "$other");
  return steady;
}

nlohmann::json Steady(const nlohmann::json& value, const std::string& uid) {
  if (value.is_number() && IsTime(value.get<double>())) return "T";
  if (value.is_string()) return Steady(value.get<std::string>(), uid);
  if (value.is_array()) {
    nlohmann::json result = nlohmann::json::array();
    for (const nlohmann::json& item : value) result.push_back(Steady(item, uid));
    return result;
  }
  if (!value.is_object()) return value;
  nlohmann::json result = nlohmann::json::object();
  for (const auto& [key, item] : value.items()) {
    if (std::ranges::find(kVolatileKeys, key) != std::end(kVolatileKeys)) continue;
    nlohmann::json& steady = result[Steady(key, uid)] = Steady(item, uid);
    if (key == kLaunchCount && item.is_string()) {
      steady = "L";
    } else if (IsRandomToken(key) && item.is_string() && !item.get<std::string>().empty()) {
      steady = "K";
    } else if (key == "summary" && steady.is_string()) {
      std::vector<std::string> fields = Split(steady.get<std::string>(), ';', EmptyParts::Keep);
      if (fields.size() > 2) fields[2] = "L";
      steady = Join(fields, ";");
    }
  }
  // An empty list or object reads as a missing one.
  for (auto item = result.begin(); item != result.end();) {
    item = item->is_structured() && item->empty() ? result.erase(item) : std::next(item);
  }
  return result;
}

}  // namespace tidemates::driver
