/*
 * Sends named events to the registered analytics destinations by way of the outbox. Process checks
 * an event and adds the common parameters, SendEvent sets landmarks apart, and Post stores the
 * report. The outbox later hands it to Take, which passes it to the targets or straight to the
 * service. The targets and device values are shared through State. Init waits for the connection
 * before Initialized adds the first target, which starts delivery.
 */
#include "integrations/analytics/analytics.h"

#include <re2/re2.h>

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/outbox.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics_target.h"
#include "integrations/analytics/gameplay_analytics.h"
#include "online/backend/firebase_manager.h"
#include "services/analytics/analytics.h"

namespace tidemates::Analytics {

ENUM_NAMES(Target, None, Firebase, Clevertap, All)

namespace {

constexpr char kLandmarkEvent[] = "ftue_landmark";
constexpr char kPlaytimeKey[] = "playtimeSeconds";
constexpr Target kAllTargetTypes[] = {Target::Firebase, Target::Clevertap};

struct Funnel {
  bool isInitialized = false;
  int lastFTUELog = 0;
  std::string clientDeviceID;
  std::string clientAdvertisingID;
  std::optional<KestrelleAnalytics::GameplayAnalytics> gameAnalytics;
  std::vector<std::unique_ptr<KestrelleAnalytics::IAnalyticsTarget>> AnalyticsTargets;
};

Funnel& State() {
  // Never destroyed, so code running while the program exits can still use it.
  static Funnel& funnel = *new Funnel;
  return funnel;
}

// Targets are sets of bits, and one bit in common is enough.
bool Includes(Target set, Target type) { return (static_cast<int>(set) & static_cast<int>(type)) != 0; }

Routine InitWhenConnected() {
  co_await WaitUntil(&FirebaseManager::IsRunningandConnected);
  // Checked again because Initialized may have been called during the wait, and a second run would
  // add the same destination twice.
  if (!State().isInitialized) Initialized();
}

Routine FetchAdvertisingId() {
  const auto answer = co_await services::Get<services::Analytics>().RequestAdvertisingId();
  // A failed request leaves the stored id as it was. Events sent before the answer carry the value
  // held until then.
  if (answer.Ok()) State().clientAdvertisingID = answer.Value().id;
  if (!Platform::Current().IsDevelopmentBuild()) co_return;
  if (answer.Ok()) {
    tidemates::Log::Info("AdvertisingId DEBUG: {} Tracking: {} Error ", answer.Value().id,
                         answer.Value().tracking_enabled ? "True" : "False");
  } else {
    tidemates::Log::Info("AdvertisingId DEBUG: null Tracking: false Error nofound");
  }
}

// Over all runs. Storing it lets the next run go on counting.
int CountPlaytime() {
  // Read once per run, because the key is overwritten below. With 100 stored, calls at 20 and 50
  // seconds give 120 and 150. Reading the key again would count the first 20 seconds twice and
  // give 170.
  static const std::int64_t at_launch = Prefs::GetInt(kPlaytimeKey);
  const auto this_run = std::chrono::floor<std::chrono::seconds>(Time::Realtime()).count();
  // Added in 64 bits and capped before narrowing, so a very long total stays at the maximum
  // instead of wrapping.
  const auto total = static_cast<int>(std::min<std::int64_t>(at_launch + this_run, INT32_MAX));
  Prefs::SetInt(kPlaytimeKey, total);
  Prefs::Save();
  return total;
}

// The kinds that `target` asks for and no destination serves, for which the analytics service stands in.
std::vector<std::string> TypesToProxy(Target target) {
  std::vector<std::string> names;
  if (Includes(target, Target::Firebase)) return names;
  for (const Target type : kAllTargetTypes) {
    const bool served =
        std::ranges::any_of(State().AnalyticsTargets, [type](const auto& known) { return known->Type() == type; });
    if (Includes(target, type) && !served) names.push_back(EnumName(type));
  }
  return names;
}

// Widens the target to the analytics service where it stands in for a kind, and gives the number of destinations
// registered now: an event sent before there were any reaches none, also when it leaves later.
std::size_t Address(EventData& data) {
  // A Clevertap event with no Clevertap target registered also gets the Firebase bit, and its
  // proxy_for_targets says "Clevertap".
  if (const auto proxied = TypesToProxy(data.target); !proxied.empty()) {
    data.target = static_cast<Target>(static_cast<int>(data.target) | static_cast<int>(Target::Firebase));
    data.parameters["proxy_for_targets"] = Join(proxied, ",");
  }
  return State().AnalyticsTargets.size();
}

constexpr char kService[] = "analytics";

// Each target drops a second copy of the report `id`.
void Deliver(const EventData& data, std::size_t destinations, const std::string& id) {
  const auto& targets = State().AnalyticsTargets;
  // The count stands for the first targets in the list, so their order of registration matters. A
  // report stored with 1 destination goes to the first target only, even if two are registered by
  // now. The smaller number also covers a list that has become shorter.
  for (std::size_t index = 0; index < std::min(destinations, targets.size()); ++index) {
    if (Includes(data.target, targets[index]->Type())) targets[index]->PostEvent(data.name, data.parameters, id);
  }
  if (Platform::Current().IsDevelopmentBuild()) {
    Log(fmt::format("➜ {} {} {}", data.name, DumpJson(data.parameters), EnumName(data.target)));
  }
}

// Reads the two shapes of report that Post and SendToService write, so the key names must match
// theirs. A missing name becomes empty, and a missing target or destination count becomes 0.
bool Take(const Report& report) {
  // Only SendToService sets this mark. Such a report goes past the target list and its count.
  if (Member(report.body, "service") == true) {
    services::Get<services::Analytics>().LogEvent(AsText(Member(report.body, "name")).value_or(""),
                                                  Member(report.body, "parameters"), report.id);
    return true;
  }
  const EventData data{AsText(Member(report.body, "name")).value_or(""), Member(report.body, "parameters"),
                       static_cast<Target>(AsInteger(Member(report.body, "target")).value_or(0))};
  Deliver(data, static_cast<std::size_t>(AsInteger(Member(report.body, "destinations")).value_or(0)), report.id);
  return true;
}

// What the event tells of is in the same commit, and a kill that undoes the action undoes the event too. `awaits`
// holds it back further.
void Post(EventData& data) {
  // Comes before the body is built, because it may change both the target and the parameters.
  const std::size_t destinations = Address(data);
  // With no destination registered the event is dropped here and never stored.
  if (destinations == 0) return;
  Json body = {{"name", data.name},
               {"parameters", data.parameters},
               {"target", static_cast<int>(data.target)},
               {"destinations", destinations}};
  // An outright event does not use `awaits`.
  if (data.outright) {
    Outbox::PostOutright(kService, std::move(body));
  } else {
    Outbox::Post(kService, std::move(body), data.awaits);
  }
}

// The landmark joins the commit of the action that reached it, which saves the game, rather than one of its own: a
// kill between the two would leave one without the other.
void PostLandmark(EventData& data) {
  const auto step = FromJson<std::optional<int>>(Member(data.parameters, "step_number"));
  if (!step) throw DataError("a tutorial landmark has no step_number");
  // Lets the landmark only rise. With 5 saved, step 7 is reported and saved, and a later 6 is
  // dropped. Send_FTUE makes the same test, but an event with this name can also come through
  // ProcessEvent.
  if (*step <= App::Game()->FTUE_Landmark()) return;
  App::Game()->SetFTUE_Landmark(*step);
  data.awaits = Game::kSaveReports;
  Post(data);
}

}  // namespace

void Init() {
  if (!State().isInitialized) Spawn(ProcessOwner(), InitWhenConnected());
}

void Initialized() {
  State().isInitialized = true;
  State().gameAnalytics.emplace();
  Spawn(ProcessOwner(), FetchAdvertisingId());
  State().clientDeviceID = Platform::Current().DeviceId();
  // Added last, as the first target starts delivery.
  AddTarget(std::make_unique<KestrelleAnalytics::FirebaseAnalyticsTarget>());
  Log("Initialized");
}

// Reports that a kill left wait for the first destination, as the funnel's first events do.
void AddTarget(std::unique_ptr<KestrelleAnalytics::IAnalyticsTarget> target) {
  State().AnalyticsTargets.push_back(std::move(target));
  // Only the first target starts serving. After CleanInstance the list is empty, so the next one
  // added does so again.
  if (State().AnalyticsTargets.size() == 1) Outbox::Serve(kService, &Take);
}

// Until a target is added again, Post drops its events. The device and advertising ids are kept.
void CleanInstance() {
  State().isInitialized = false;
  State().lastFTUELog = 0;
  State().AnalyticsTargets.clear();
}

namespace {

void Process(EventData data) {
  if (data.name.empty() || !data.parameters.is_object()) {
    Warn("event not valid, null or empty or params null");
    return;
  }
  // Added when the event happens and not on delivery, so balances and episode are those of that
  // moment.
  AddCommonParams(data.parameters);
  SendEvent(std::move(data));
}

}  // namespace

void ProcessEvent(std::string_view name, Json parameters, Target target) {
  Process({.name = std::string(name), .parameters = std::move(parameters), .target = target});
}

void ProcessOutrightEvent(std::string_view name, Json parameters) {
  Process({.name = std::string(name), .parameters = std::move(parameters), .outright = true});
}

// Does nothing without a game. A key the caller has already set keeps its value, because emplace
// does not overwrite.
void AddCommonParams(Json& parameters) {
  const Ref<Game> game = App::Game();
  if (!parameters.is_object() || !game) return;
  try {
    const std::string player = FirebaseManager::PlayerId();
    parameters.emplace("fb_pid", player.empty() ? "none" : player);
    // Infinite tickets are reported as -1, which sets them apart from an empty balance of 0.
    parameters.emplace("balance_tickets", game->InfiniteTickets() ? -1 : game->Tickets());
    parameters.emplace("balance_gems", game->Gems());
    parameters.emplace("season", App::Book());
    parameters.emplace("episode_number", game->PlayingEpisodeGet(App::Book()));
    parameters.emplace("episode_name", App::GetEpisodeName());
    parameters.emplace("dvid", State().clientDeviceID);
    parameters.emplace("adid", State().clientAdvertisingID);
    parameters.emplace("playtime_seconds", CountPlaytime());
  } catch (const std::exception& error) {
    // An event with some of them is worth more than none.
    tidemates::Log::Debug(error.what());
  }
}

void SendEvent(EventData data) {
  try {
    // Recognised by name, so a landmark is held to the rising order whichever way it was sent.
    if (data.name == kLandmarkEvent) {
      PostLandmark(data);
    } else {
      Post(data);
    }
  } catch (const std::exception& error) {
    tidemates::Log::Error(error.what());
  }
}

void Send_FTUE(FTUE_Steps step) {
  // As in "STEP_007_".
  constexpr std::size_t kPrefixLength = 9;
  std::string name = EnumName(step);
  // A name no longer than the prefix is kept whole, so it does not end up empty.
  if (name.size() > kPrefixLength) name.erase(0, kPrefixLength);

  const int number = static_cast<int>(step);
  const int landmark = App::Game()->FTUE_Landmark();
  if (number > landmark) {
    ProcessEvent(kLandmarkEvent, {{"step_number", std::to_string(number)}, {"step_name", name}});
  } else if (std::exchange(State().lastFTUELog, number) != number) {
    Log(fmt::format("➜ <color=red>! Skipped</color> FTUE Step #<b>{}</b> <i>(last step saved: {}</i>", name, landmark));
  }
}

// Adds no common parameters and does not look at the targets, so the report is stored even when
// none is registered.
void SendToService(std::string name, Json parameters) {
  Outbox::Post(kService, {{"name", std::move(name)}, {"parameters", std::move(parameters)}, {"service", true}});
}

void Log(std::string_view text) { tidemates::Log::Info("<b>ANALYTICS</b> {}", text); }

void Warn(std::string_view text) { tidemates::Log::Warning("<b>ANALYTICS Warning</b> {}", text); }

// Accepts 1 to 40 letters, digits and underscores, starting with a letter: "a_1" passes, "1a" does
// not. The whole name has to match, or "a-b" would pass on its first letter. The three prefixes
// are refused in lower case only.
bool ValidateParameterName(std::string_view name) {
  static const RE2 kWellFormed("[a-zA-Z][a-zA-Z0-9_]{0,39}");
  return RE2::FullMatch(name, kWellFormed) && !name.starts_with("firebase_") && !name.starts_with("google_") &&
         !name.starts_with("ga_");
}

}  // namespace tidemates::Analytics
