/*
 * Keeps the player's calendar of prizes in a file of its own, decides on the server's clock
 * whether a prize is due, and grants it. The calendar is read on first need, and the remote days
 * are laid over it at each reading rather than stored in it. A claim runs from the check through
 * the reveal to the grant, and only then moves the calendar on and saves it.
 */
#include "economy/daily/daily_prizes.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "economy/rewards/reward_claim.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

constexpr int kLongestCycle = 7;
constexpr Seconds kRevealTime = 0.75s;

// Rounds down to a whole period: with a day of 86400 seconds, 100000 becomes 86400.
std::int64_t StartOfDay(std::int64_t epoch_seconds) {
  return epoch_seconds - epoch_seconds % Constants::DAILYPRIZE_TIME;
}

// Days after the seventh are never reached. An empty calendar has length 0, which callers must
// expect.
int CycleLength(const DailyPrizes::Data& data) { return std::min(static_cast<int>(data.days.size()), kLongestCycle); }

}  // namespace

REGISTER_COMPONENT(DailyPrizes);

void DailyPrizes::Data::Describe(Schema<Data>& schema) {
  schema.Field("creationTS", &Data::creationTS);
  schema.Field("lastClaimTS", &Data::lastClaimTS);
  schema.Field("daysClaimed", &Data::daysClaimed);
  schema.Field("days", &Data::days);
}

void DailyPrizes::DataExtended::Describe(Schema<DataExtended>& schema) {
  schema.Base<Data>();
  schema.Field("enabled", &DataExtended::enabled);
}

TimePoint DailyPrizes::Today() { return std::chrono::floor<std::chrono::days>(NetworkTime::NowDateTime()); }

void DailyPrizes::RemoveInvalidPrizes(Day& prizes) { KeepGrantable(prizes, "A day of the daily prizes"); }

DailyPrizes::Data& DailyPrizes::Calendar() {
  if (!data_) Load();
  return *data_;
}

void DailyPrizes::Load() {
  if (const std::optional<Json> file = PlayerFile::Read(DAILYPRIZE__ENCRYPTED_FILE)) {
    try {
      data_ = FromJson<Data>(*file);
    } catch (const DataError& error) {
      Log::Warning("The daily prizes cannot be read: {}", error.what());
    }
  }
  if (!data_) NewDailyPrizes();
  // The count is used as an index into the days, so one outside the cycle starts again at the
  // first. With no days at all it becomes 0 too.
  if (data_->daysClaimed < 0 || data_->daysClaimed >= CycleLength(*data_)) data_->daysClaimed = 0;
  if (Constants::VERBOSE()) {
    Log::Info("Daily Prizes loaded ok: {}, last claim: {}", data_->daysClaimed, data_->lastClaimTS);
  }
}

void DailyPrizes::NewDailyPrizes() {
  // Defaults that are missing or do not parse leave a calendar without days, for which
  // `CanBeClaimed` stays false.
  const std::string defaults = App::LoadBuiltInText(App::GetResourcesPath(DAILYPRIZE_FILE, {"Data"})).value_or("");
  const std::int64_t today = NetworkTime::LocalTimeMS(Today()) / 1000;
  data_ = Data{.creationTS = today, .lastClaimTS = today, .days = TryParseRecord<Data>(defaults).value_or(Data()).days};
  Save();
}

void DailyPrizes::Save() const {
  if (data_) PlayerFile::Write(DAILYPRIZE__ENCRYPTED_FILE, ToJson(*data_));
}

void DailyPrizes::LoadRemote(std::string_view json) {
  std::optional<DataExtended> record = TryParseRecord<DataExtended>(json);
  if (!record) {
    return Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_DAILY_PRIZES");
  }
  // From here on the earlier override is gone, even if the new record turns out to have no usable
  // day.
  remote_.reset();
  if (record->enabled) {
    for (Day& day : record->days) RemoveInvalidPrizes(day);
    // Removing an emptied day moves the later ones up: of A, nothing, C, the last now replaces the
    // player's second day.
    std::erase(record->days, Day());
    if (record->days.empty()) return;
  }
  Log::Info("--- Daily prizes remote config loaded OK, enabled: {}, prizes defined: {}", record->enabled,
            record->days.size());
  remote_ = std::move(record);
}

bool DailyPrizes::CanBeClaimed() {
  const Data& calendar = Calendar();
  if (calendar.days.empty() || (remote_ && !remote_->enabled)) return false;
  const std::int64_t due = calendar.lastClaimTS + Constants::DAILYPRIZE_TIME;
  // The last claim is kept as the start of its day, so the next prize comes with the next UTC day
  // and not a full period after the claim.
  return NetworkTime::SecondsTo(due, nullptr, false, false, /*server_time=*/true) < 0;
}

std::vector<DailyPrizes::Day> DailyPrizes::Prizes() {
  std::vector<Day> days = Calendar().days;
  // Only positions that both lists have are replaced, and the length stays the player's: three
  // remote days over seven leave the last four as they were. So `daysClaimed` remains a valid
  // index.
  if (remote_) std::copy_n(remote_->days.begin(), std::min(days.size(), remote_->days.size()), days.begin());
  return days;
}

void DailyPrizes::Claim(Action on_claimed) {
  // Until the reveal ends the last claim is not yet updated, and a second tap would still find the
  // prize due.
  if (!revealing_.expired()) return;
  if (!CanBeClaimed()) {
    if (on_claimed) on_claimed();
    return;
  }
  // A copy, so that what is shown is what is granted even if a new override arrives during the
  // reveal.
  const auto prizes = std::make_shared<Day>(Prizes().at(DaysClaimed()));
  RemoveInvalidPrizes(*prizes);
  // A day with nothing left to grant still counts as claimed; otherwise the calendar would never
  // get past it.
  if (prizes->empty()) return FinishClaim(on_claimed);

  revealing_ = prizes;
  const Action grant = Owned(this, [this, prizes, on_claimed = std::move(on_claimed)] {
    // The running callback still holds the prizes, so the pointer would not expire by itself yet,
    // and a claim started from `on_claimed` would be ignored.
    revealing_.reset();
    App::Game()->ItemsAdd(*prizes, "REWARDNEWDAY");
    App::Game()->Save();
    FinishClaim(on_claimed);
  });
  RewardClaim::Show(*prizes, grant, kRevealTime);
}

void DailyPrizes::FinishClaim(const Action& on_claimed) {
  Data& calendar = Calendar();
  // With seven days, claiming the one at index 6 makes the count 7, which wraps to 0.
  if (++calendar.daysClaimed >= CycleLength(calendar)) calendar.daysClaimed = 0;
  // The clock that `CanBeClaimed` reads: by the device's, a date set back would make every visit a new day.
  calendar.lastClaimTS = StartOfDay(ServerTime::NowMS() / 1000);
  Save();
  if (on_claimed) on_claimed();
}

void DailyPrizes::DebugReset() {
  Calendar().lastClaimTS = 0;
  Save();
  Log::Info("Daily Prizes reset");
}

}  // namespace tidemates
