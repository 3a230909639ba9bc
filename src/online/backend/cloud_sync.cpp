#include "online/backend/cloud_sync.h"

#include <algorithm>

#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "online/backend/progress_check.h"

namespace tidemates {
namespace {

constexpr char kSwitchedToKey[] = "cloud/switched_to";
constexpr char kSwitchingFromKey[] = "cloud/switching_from";
constexpr char kLeftAnonymousKey[] = "cloud/left_anonymous";
constexpr char kDebtKey[] = "cloud/debt";

// Beyond this many uploads in a row without an answer, the oldest of them is not recognised when it has arrived after
// all.
constexpr std::size_t kMostUploadsRemembered = 16;

// What the preferences keep of others' keys in the node goes no further than this; a node that holds more is read
// before a launch's first write.
constexpr std::size_t kMostOthersKept = 64 * 1024;

std::string UploadsKey(const std::string& user) { return "cloud/last_upload/" + user; }
std::string TagKey(const std::string& user) { return "cloud/tag/" + user; }
std::string OthersKey(const std::string& user) { return "cloud/others/" + user; }

void StoreTag(const std::string& user, const std::string& tag, const std::string& others) {
  if (tag.empty() || others.size() > kMostOthersKept) {
    Prefs::DeleteKey(TagKey(user));
    Prefs::DeleteKey(OthersKey(user));
  } else {
    Prefs::SetString(TagKey(user), tag);
    Prefs::SetString(OthersKey(user), others);
  }
  Prefs::Save();
}

void StoreUploads(const std::string& user, const std::vector<std::string>& uploads) {
  Prefs::SetString(UploadsKey(user), Join(uploads, " "));
  Prefs::Save();
}

}  // namespace

int CloudSync::BeginCheck(const std::string& user) {
  state.uploading = false;  // A sign-out may have dropped an upload without its callback.
  state.check_owed = false;
  Unsettle();
  if (user != state.check_user) {
    state.node = {};
    state.node_whole = false;
    state.forced_node = nullptr;
  }
  state.check_user = user;
  return ++state.check;
}

bool CloudSync::IsCurrentCheck(int check, const std::string& user) const {
  return check == state.check && state.check_user == user;
}

bool CloudSync::SettledFor(const std::string& user) const { return state.settled_user == user; }

void CloudSync::Settle(const std::string& user) {
  state.settled_user = user;
  EndAccountSwitch();
  SetDebt(false);
}

void CloudSync::Unsettle() {
  state.settled_user.clear();
  state.upload_wanted = false;
  state.last_sent.clear();
}

void CloudSync::NoteGrants() { state.noting_grants = true; }

std::vector<UnsettledGrant> CloudSync::TakeGrants() {
  state.noting_grants = false;
  return UnsettledGrants::Notes();
}

std::vector<std::string> CloudSync::Uploads(const std::string& user) {
  return Split(Prefs::GetString(UploadsKey(user)), ' ', EmptyParts::Drop);
}

// The first is the one known to be there, and the newest are the likeliest to have arrived since.
void CloudSync::RememberUpload(const std::string& user, const std::string& mark) {
  std::vector<std::string> uploads = Uploads(user);
  if (std::ranges::find(uploads, mark) != uploads.end()) return;
  if (uploads.size() >= kMostUploadsRemembered) uploads.erase(uploads.begin() + 1);
  uploads.push_back(mark);
  StoreUploads(user, uploads);
}

void CloudSync::ConfirmUpload(const std::string& user, const std::string& mark) {
  std::vector<std::string> uploads = Uploads(user);
  const auto arrived = std::ranges::find(uploads, mark);
  if (arrived == uploads.end()) {
    uploads = {mark};
  } else {
    uploads.erase(uploads.begin(), arrived);
  }
  StoreUploads(user, uploads);
}

void CloudSync::KnowNode(const std::string& user, const Json& node, const std::string& tag) {
  StoreTag(user, tag, DumpJson(OthersIn(node)));
  if (user != state.check_user) return;
  state.node = {.value = node, .tag = tag};
  state.node_whole = true;
}

bool CloudSync::KnowsNode(const Json& progress) const {
  return !state.node.tag.empty() && Member(state.node.value, "progress") == progress;
}

// A launch before this kept no others' keys: the node is read first then.
void CloudSync::RecallNode(const std::string& user, const Json& progress) {
  state.node_whole = false;
  state.node = {.value = TryParseJson(Prefs::GetString(OthersKey(user))).value_or(Json()),
                .tag = Prefs::GetString(TagKey(user))};
  if (!state.node.value.is_object()) {
    state.node = {.value = Json::object()};
  }
  if (!progress.is_null()) state.node.value["progress"] = progress;
}

void CloudSync::ForgetTag(const std::string& user) {
  StoreTag(user, "", "");
  if (user != state.check_user) return;
  state.node.tag.clear();
  state.node_whole = false;
}

void CloudSync::BeginAccountSwitch(const std::string& user, bool anonymous) {
  Prefs::SetString(kSwitchingFromKey, user);
  if (anonymous) {
    Prefs::SetString(kLeftAnonymousKey, user);
  } else {
    Prefs::DeleteKey(kLeftAnonymousKey);
  }
  Prefs::Flush();
}

void CloudSync::RememberAccountSwitch(const std::string& user) {
  Prefs::SetString(kSwitchedToKey, user);
  Prefs::DeleteKey(kSwitchingFromKey);
  Prefs::Flush();
}

void CloudSync::ForgetAccountSwitch() {
  Prefs::DeleteKey(kSwitchingFromKey);
  Prefs::DeleteKey(kLeftAnonymousKey);
  Prefs::Save();
}

bool CloudSync::SwitchedTo(const std::string& user) {
  const std::string left = Prefs::GetString(kSwitchingFromKey);
  return Prefs::GetString(kSwitchedToKey) == user || (!left.empty() && left != user);
}

void CloudSync::EndAccountSwitch() {
  Prefs::DeleteKey(kSwitchedToKey);
  Prefs::DeleteKey(kSwitchingFromKey);
  Prefs::DeleteKey(kLeftAnonymousKey);
}

std::string CloudSync::LeftAnonymous(const std::string& user) {
  const std::string left = Prefs::GetString(kLeftAnonymousKey);
  return left != user && SwitchedTo(user) ? left : std::string();
}

bool CloudSync::InDebt() { return Prefs::GetInt(kDebtKey, 0) != 0; }

void CloudSync::SetDebt(bool exists) {
  Prefs::SetInt(kDebtKey, exists ? 1 : 0);
  // A save written later in this frame must not be found without it.
  if (exists) {
    Prefs::Flush();
  } else {
    Prefs::Save();
  }
}

}  // namespace tidemates
