// The inbox's node in the cloud, to which senders add messages at any time.
#include "core/app/app.h"
#include "core/config/config.h"
#include "core/time/server_time.h"
#include "engine/base/strings.h"
#include "online/backend/firebase_manager.h"
#include "online/inbox/inbox.h"
#include "online/inbox/messenger.h"

namespace tidemates {
namespace {

std::string InboxPath() { return "inbox/" + FirebaseManager::PlayerId(); }

bool IsClaimed(const Json& message) { return AsInteger(Member(message, "status")) == Inbox::InboxItem::kClaimed; }

// A message written back holds its texts as the inbox keeps them: one sent far longer could not be written whole, and
// its retrieval and its claim with it.
Json Kept(const Json& message) {
  Json kept = message;
  if (const auto text = kept.find("text"); text != kept.end() && text->is_object()) {
    for (Json& words : *text) {
      if (words.is_string() && words.get_ref<const std::string&>().size() > Inbox::kMaxTextBytes) {
        words = std::string(CutUtf8(words.get_ref<const std::string&>(), Inbox::kMaxTextBytes));
      }
    }
  }
  return kept;
}

}  // namespace

void FirebaseManager::OnSceneLoaded(const std::string& scene) {
  if (cloud_.state.check_owed && SceneAllowsProgressCheck()) {
    cloud_.state.check_owed = false;
    CheckProgress();
  }
  if (scene != Constants::SCENE_LIBRARY || !IsRunningandConnected()) return;
  const std::int64_t now = ServerTime::CurrentServerTime();
  if ((now - lastInboxFetch_) / 60 < Config::MinutesBetweenInboxFetch()) return;
  lastInboxFetch_ = now;
  FetchInbox();
}

void FirebaseManager::FetchInbox() {
  Log::Info("Fetch Inbox!");
  if (IsRunningandConnected()) {
    return QueryOp(
        {InboxPath(), [user = PlayerId()](const Json& snapshot, bool ok) { OnInboxCheck(user, snapshot, ok); }});
  }
  Log::Warning("Cannot fetch inbox - no authenticated user");
  if (instance) CallNextFrame(instance, &InvokeInboxRefreshed);
}

void FirebaseManager::OnInboxCheck(const std::string& user, const Json& snapshot, bool /*ok*/) {
  Log::Info("--- Inbox Query Complete.");
  Log::Info(snapshot.is_null() ? "Inbox items not received" : "Inbox items received");
  const Ref<Inbox> inbox = App::GetInbox();
  if (!inbox || snapshot.is_null()) return InvokeInboxRefreshed();

  // The messages are that user's, whoever has signed in since the fetch.
  const auto [taken, added] = inbox->AddItems(DumpJson({{"inbox", snapshot}}), user);
  const bool saved = taken && inbox->Save();
  if (taken && !saved) Log::Warning("--- Unable to save Local Inbox");
  inbox->SendWaitingClaims();
  // The retrieval times go to that user's inbox, which only their session may write.
  if (!saved || !added || user != PlayerId()) return InvokeInboxRefreshed();
  Log::Info("Retrieved new items! - we should write to firebase so that we have retrieval timestamps");
  SaveInboxToServer(inbox, &InvokeInboxRefreshed);
}

void FirebaseManager::SaveInboxToServer(const Ref<Inbox>& inbox, Action on_save_completed) {
  if (!IsRunningandConnected()) return;
  // Only what this device adds: a claim is the backend's to decide. Each time lands only on a message that the backend
  // still holds, so that one an operator withdrew since the fetch stays withdrawn.
  const Json retrievals = inbox->NewRetrievals();
  if (retrievals.empty()) {
    if (on_save_completed) CallNextFrame(instance, on_save_completed);
    return;
  }
  const auto left = std::make_shared<std::size_t>(retrievals.size());
  const auto on_completed = [left, then = std::move(on_save_completed)](bool, bool, const Json&, const std::string&) {
    if (--*left == 0 && then) then();
  };
  for (const auto& [path, retrieval_ts] : retrievals.items()) {
    const std::string id = path.substr(0, path.find('/'));
    const auto change = [key = path.substr(path.find('/') + 1),
                         ts = retrieval_ts](const Json& message) -> std::optional<Json> {
      if (!message.is_object()) return std::nullopt;
      Json retrieved = Kept(message);
      retrieved[key] = ts;
      return retrieved;
    };
    TransactionOp({.path = InboxPath() + "/" + id, .change = change, .onCompleted = on_completed, .form = "JSON Raw"});
  }
}

void FirebaseManager::ClaimInboxMessage(
    const std::string& message_id, const std::string& token, std::int64_t claimed_ts,
    std::function<void(std::optional<bool> taken, const Json& message)> on_decided) {
  if (!IsRunningandConnected()) {
    Log::Warning("Cannot claim a message - no authenticated user");
    if (instance) CallNextFrame(instance, [on_decided] { on_decided(std::nullopt, Json()); });
    return;
  }
  const auto change = [token, claimed_ts](const Json& message) -> std::optional<Json> {
    if (!message.is_object() || IsClaimed(message)) return std::nullopt;
    Json claimed = Kept(message);
    claimed["status"] = Inbox::InboxItem::kClaimed;
    claimed["claimedTS"] = claimed_ts;
    claimed["claimToken"] = token;
    return claimed;
  };
  const auto decided = [token, on_decided](bool ok, bool /*written*/, const Json& message, const std::string&) {
    if (!ok) return on_decided(std::nullopt, Json());
    on_decided(IsClaimed(message) && Member(message, "claimToken") == token, message);
  };
  TransactionOp({.path = InboxPath() + "/" + message_id, .change = change, .onCompleted = decided});
}

void FirebaseManager::InvokeInboxRefreshed() { Messenger::Broadcast(MessengerMessageType::InboxRefreshed, true); }

}  // namespace tidemates
