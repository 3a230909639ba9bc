#include "services/stand_in/stand_in.h"

#include "engine/base/digest.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "services/state_file.h"

namespace tidemates::services {

std::string StandInDesk::Region() const {
  // Takes the part after the last dash: "zh-Hant-tw" gives "TW", while "en" has no dash and gives
  // "US".
  const size_t dash = locale.rfind('-');
  return dash == locale.npos ? "US" : ToUpper(locale.substr(dash + 1));
}

// The path is built from the parameter because name_ is declared after state_ and does not exist
// yet at that point.
StandIn::StandIn(std::string name)
    : desk_(installed<StandInDesk>), state_(LoadState(Get<StandInDesk>().folder / (name + ".json"))), name_(name) {}

void StandIn::Note(std::string_view event, const Json& details) const {
  desk_->journal.Write(name_ + "." + std::string(event), details);
}

bool StandIn::Note(std::vector<Journal::Entry> entries) const {
  for (Journal::Entry& entry : entries) entry.event = name_ + "." + entry.event;
  return desk_->journal.Write(entries);
}

Task<std::string> StandIn::Decide(const Decision& decision, Sheet sheet) const {
  co_await NextFrame();
  const std::string outcome = OutcomeOf(decision);
  co_return outcome == kAsk ? co_await ShowSheet(std::move(sheet)) : outcome;
}

bool StandIn::Takes(const std::string& report) {
  if (report.empty()) return true;
  if (!reports_) {
    reports_.emplace();
    const std::string prefix = name_ + ".";
    for (const Json& entry : desk_->journal.Read()) {
      const std::optional<std::string> id = AsText(Member(entry, "report"));
      if (id && AsText(Member(entry, "event")).value_or("").starts_with(prefix)) reports_->insert(*id);
    }
  }
  return reports_->insert(report).second;
}

std::string StandIn::KeptId(const std::string& key) {
  if (!Member(state_, key).is_string()) {
    // 16 random bytes make 32 hex digits.
    state_[key] = ToHex(Random::SecureBytes(16));
    SaveState();
  }
  return state_[key];
}

bool StandIn::SaveState() const { return services::SaveState(desk_->folder / (name_ + ".json"), state_); }

}  // namespace tidemates::services
