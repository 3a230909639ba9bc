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

// The ids of the reports taken are kept with the tags, so that a kill between the two cannot count one twice.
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
  if (!SaveState()) {
    state_ = before;
    return false;
  }
  for (const auto& [key, value] : triggers) Note("add_trigger", {{"key", key}, {"value", value}, {"report", report}});
  if (!tags.empty()) Note("add_tags", {{"tags", tags}, {"report", report}});
  return true;
}

Push::Tags StandInPush::GetTags() const {
  Tags tags;
  for (const auto& [key, value] : Member(state_, "tags").items()) tags[key] = AsText(value).value_or("");
  return tags;
}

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
