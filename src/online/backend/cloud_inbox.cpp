// The inbox's node in the cloud, to which senders add messages at any time.
#include "core/app/app.h"
#include "core/config/config.h"
#include "core/time/server_time.h"
#include "online/backend/firebase_manager.h"
#include "online/inbox/inbox.h"
#include "online/inbox/messenger.h"

namespace tidemates {
namespace {

std::string InboxPath() { return "inbox/" + FirebaseManager::PlayerId(); }

}  // namespace

void FirebaseManager::OnSceneLoaded(const std::string& scene) {
  if (scene != Constants::SCENE_LIBRARY || !IsRunningandConnected()) return;
  const std::int64_t now = ServerTime::CurrentServerTime();
  if ((now - lastInboxFetch_) / 60 < Config::MinutesBetweenInboxFetch()) return;
  lastInboxFetch_ = now;
  FetchInbox();
}

void FirebaseManager::FetchInbox() {
  Log::Info("Fetch Inbox!");
  if (IsRunningandConnected()) return QueryOp({InboxPath(), &OnInboxCheck});
  Log::Warning("Cannot fetch inbox - no authenticated user");
  if (instance) CallNextFrame(instance, &InvokeInboxRefreshed);
}

void FirebaseManager::OnInboxCheck(const Json& snapshot, bool /*ok*/) {
  Log::Info("--- Inbox Query Complete.");
  Log::Info(snapshot.is_null() ? "Inbox items not received" : "Inbox items received");
  const Ref<Inbox> inbox = App::GetInbox();
  if (!inbox || snapshot.is_null()) return InvokeInboxRefreshed();

  const auto [taken, added] = inbox->AddItems(DumpJson({{"inbox", snapshot}}));
  const bool saved = taken && inbox->Save();
  if (taken && !saved) Log::Warning("--- Unable to save Local Inbox");
  if (!saved || !added) return InvokeInboxRefreshed();
  Log::Info("Retrieved new items! - we should write to firebase so that we have retrieval timestamps");
  SaveInboxToServer(inbox, &InvokeInboxRefreshed);
}

void FirebaseManager::SaveInboxToServer(const Ref<Inbox>& inbox, Action on_save_completed) {
  if (!IsRunningandConnected()) return;
  const auto on_completed = [then = std::move(on_save_completed)](bool /*ok*/) {
    if (then) then();
  };
  SaveOp({.path = InboxPath(), .dictData = ParseJson(inbox->GetJson()), .onSaveCompleted = on_completed});
}

void FirebaseManager::InvokeInboxRefreshed() { Messenger::Broadcast(MessengerMessageType::InboxRefreshed, true); }

}  // namespace tidemates
