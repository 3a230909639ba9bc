/*
 * Keeps three layers of parameters: the defaults, the fetched values and the active ones. Fetch
 * downloads into the fetched layer, and GetString does not see those values until Activate copies
 * them over. Restore loads the fetched and active layers from a file, and Store writes them back
 * after a download or a change. Fetch asks the server only when the cached values are too old and
 * no back-off is running.
 */
#include "services/backend/rest/rest_remote_config.h"

#include <algorithm>

#include "engine/base/digest.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/net/url.h"
#include "services/backend/rest/protocol.h"
#include "services/operation.h"
#include "services/state_file.h"

namespace tidemates::services {
namespace {

// After each refusal in a row the client keeps away twice as long, within these limits.
constexpr std::chrono::minutes kShortestBackOff = 2min;
constexpr std::chrono::minutes kLongestBackOff = 4h;

RemoteConfig::Values ReadValues(const Json& object) {
  RemoteConfig::Values values;
  if (!object.is_object()) return values;
  for (const auto& [name, value] : object.items()) {
    std::string text = AsText(value).value_or("");
    if (text.size() > kMaxParameterBytes) {
      Log::Error("--- The remote parameter {} is too large and is ignored", name);
      continue;
    }
    values[name] = std::move(text);
  }
  return values;
}

}  // namespace

void RestRemoteConfig::Restore(Path file) {
  file_ = std::move(file);
  const Json stored = LoadState(file_);
  // A new id is 11 random bytes as 22 hex digits. It reaches the file with the next Store, not
  // here.
  instance_id_ = AsText(Member(stored, "instanceId")).value_or(ToHex(Random::SecureBytes(11)));
  fetched_ = ReadValues(Member(stored, "fetched"));
  active_ = ReadValues(Member(stored, "active"));
  const std::optional<std::int64_t> fetched_ms = AsInteger(Member(stored, "fetchedAt"));
  fetched_at_ = fetched_ms ? std::optional(TimePoint(std::chrono::milliseconds(*fetched_ms))) : std::nullopt;
}

Future<Status> RestRemoteConfig::SetDefaults(Values defaults) {
  defaults_ = std::move(defaults);
  return Later(this, Success());
}

Future<FetchInfo> RestRemoteConfig::Fetch(Seconds cache_time) { return Spawn(this, CR_Fetch(cache_time)); }

Future<bool> RestRemoteConfig::Activate() {
  // Activating the same values again reports false and writes no file.
  const bool changed = active_ != fetched_;
  if (changed) {
    active_ = fetched_;
    Store();
  }
  return Later(this, changed);
}

std::string RestRemoteConfig::GetString(std::string_view name) const {
  // An active value wins over a default, even when it is empty; a name found in neither gives an
  // empty text.
  for (const Values* values : {&active_, &defaults_}) {
    if (const auto found = values->find(name); found != values->end()) return found->second;
  }
  return "";
}

Task<FetchInfo> RestRemoteConfig::CR_Fetch(Seconds cache_time) {
  co_await NextFrame();
  const TimePoint now = DeviceClock().Now();
  // If the device clock was set back, the age would be negative and pass as fresh, so a fetch time
  // in the future counts as stale. This check precedes the throttle, so fresh values are a success
  // even during a back-off.
  if (fetched_at_ && now >= *fetched_at_ && now - *fetched_at_ < cache_time) co_return FetchInfo{FetchStatus::Success};
  if (now < throttled_until_) co_return FetchInfo{FetchStatus::Throttled, throttled_until_};

  const Status download = co_await Attempt(CR_Download());
  if (download.Ok()) co_return FetchInfo{FetchStatus::Success};
  if (download.Error().Code() != ErrorCode::Throttled) co_return FetchInfo{FetchStatus::Failure};
  // From zero, refusals in a row give 2, 4, 8 and so on up to 128 minutes, then stay at 240. Other
  // failures leave the back-off as it was.
  back_off_ = std::clamp(back_off_ * 2, kShortestBackOff, kLongestBackOff);
  throttled_until_ = now + back_off_;
  co_return FetchInfo{FetchStatus::Throttled, throttled_until_};
}

Task<> RestRemoteConfig::CR_Download() {
  const std::string url = settings_.remote_config_url + "/v1/projects/" + UrlEncode(settings_.project_id) +
                          "/namespaces/firebase:fetch?key=" + UrlEncode(settings_.api_key);
  const Json reply = co_await Exchange(
      JsonRequest("POST", url, {{"appId", settings_.app_id}, {"appInstanceId", instance_id_}}, settings_));
  const Json& state = Member(reply, "state");
  if (!state.is_string() || (state == "UPDATE" && !Member(reply, "entries").is_object())) ThrowBadReply();
  // "NO_CHANGE" keeps the earlier values but still renews their age below. A state other than
  // "UPDATE" may come without entries, which empties the fetched values.
  if (state != "NO_CHANGE") fetched_ = ReadValues(Member(reply, "entries"));
  fetched_at_ = DeviceClock().Now();
  back_off_ = {};
  Store();
}

void RestRemoteConfig::Store() const {
  // Until Restore has named a file, values live in memory only. The back-off is not stored either,
  // so it ends with this object.
  if (file_.empty()) return;
  Json state = {{"instanceId", instance_id_}, {"fetched", fetched_}, {"active", active_}};
  if (fetched_at_) state["fetchedAt"] = EpochMilliseconds(*fetched_at_);
  SaveState(file_, state);
}

}  // namespace tidemates::services
