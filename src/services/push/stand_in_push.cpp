#include "services/push/stand_in_push.h"

#include "engine/async/routines.h"

namespace tidemates::services {
namespace {

const Decision kToken("push.token", {"late", "at_once", "never"});

}  // namespace

void StandInPush::SetConsentRequired(bool required) {
  consent_required_ = required;
  Note("set_consent_required", {{"value", required}});
}

void StandInPush::SetConsentGiven(bool given) {
  consent_given_ = given;
  Note("set_consent_given", {{"value", given}});
}

void StandInPush::Initialize(const std::string& app_id) {
  Note("initialize", {{"app_id", app_id}});
  StartRoutine(this, CR_Subscribe());
}

void StandInPush::Login(const std::string& external_id) {
  if (Allowed()) Note("login", {{"id", external_id}});
}

void StandInPush::AddTrigger(const std::string& key, const std::string& value) {
  if (Allowed()) Note("add_trigger", {{"key", key}, {"value", value}});
}

void StandInPush::AddTags(const Tags& tags) {
  if (!Allowed()) return;
  Note("add_tags", {{"tags", tags}});
  const Tags before = GetTags();
  Tags after = tags;
  after.insert(before.begin(), before.end());
  if (after == before) return;
  state_["tags"] = after;
  SaveState();
}

namespace {

Push::Tags TagsIn(const Json& json) {
  Push::Tags tags;
  for (const auto& [key, value] : json.items()) tags[key] = AsText(value).value_or("");
  return tags;
}

}  // namespace

// A kill may have come between the state of the last report taken and its journal lines.
StandInPush::StandInPush() : StandIn("push") { TellLast(); }

// The ids of the reports taken are kept with the tags, so that a kill between the two cannot count one twice, and with
// them the last report, until its journal lines are written.
bool StandInPush::Send(const std::string& report, const Tags& tags, const Tags& triggers) {
  if (!Allowed()) return true;
  Json taken = Member(state_, "reports").is_array() ? Member(state_, "reports") : Json::array();
  if (std::ranges::find(taken, Json(report)) != taken.end()) return true;
  const Json before = state_;
  Tags after = tags;
  for (const auto& [key, value] : GetTags()) after.try_emplace(key, value);
  taken.push_back(report);
  if (taken.size() > kReportsKept) taken.erase(taken.begin());
  state_["tags"] = after;
  state_["reports"] = std::move(taken);
  state_["last"] = {{"report", report}, {"tags", tags}, {"triggers", triggers}};
  if (!SaveState()) {
    state_ = before;
    return false;
  }
  TellLast();
  return true;
}

// Once its lines are written the last report goes from the state, so that a journal cleared since does not hear of it
// again at the next launch. A kill before that save leaves lines that the journal holds already; a journal that could
// not be written gets them at the next launch.
void StandInPush::TellLast() {
  const Json last = Member(state_, "last");
  const std::optional<std::string> report = AsText(Member(last, "report"));
  if (!report) return;
  if (Takes(*report)) {
    std::vector<Journal::Entry> lines;
    for (const auto& [key, value] : TagsIn(Member(last, "triggers"))) {
      lines.push_back({.event = "add_trigger", .details = {{"key", key}, {"value", value}, {"report", *report}}});
    }
    const Tags tags = TagsIn(Member(last, "tags"));
    if (!tags.empty()) lines.push_back({.event = "add_tags", .details = {{"tags", tags}, {"report", *report}}});
    if (!Note(std::move(lines))) return;
  }
  state_.erase("last");
  SaveState();
}

Push::Tags StandInPush::GetTags() const { return TagsIn(Member(state_, "tags")); }

// A late token is announced only while it is still empty, which leaves the game to poll for it.
Routine StandInPush::CR_Subscribe() {
  co_await NextFrame();
  co_await WaitUntil([this] { return Allowed(); });
  if (OutcomeOf(kToken) == "at_once") token_ = KeptId("token");
  subscription_changed.Raise();
  co_await WaitRealtime(kTokenDelay);
  if (OutcomeOf(kToken) != "never") token_ = KeptId("token");
}

}  // namespace tidemates::services
