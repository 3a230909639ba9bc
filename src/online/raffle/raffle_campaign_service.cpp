/*
 * Counts what the player earns in a competition campaign, keeps it on the device and copies it to
 * the backend. Changes go into the shared RaffleModel, SaveLocalSnapshot carries them into
 * localSnapshot_, and a timer uploads that when it differs from remoteSnapshot_, the last entry
 * known to be on the backend. The timer uploads nothing until InitCampaign has joined the campaign
 * for the current player. State such as campaign_ can change across an await, so the coroutines
 * work on copies. A sign-up's analytics report waits in the Outbox until its entry is known to
 * have landed.
 */
#include "online/raffle/raffle_campaign_service.h"

#include "core/app/app.h"
#include "core/config/deployment_environment.h"
#include "core/state/game.h"
#include "core/util/vq_application.h"
#include "engine/base/files.h"
#include "engine/base/outbox.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "online/liveops/live_ops_campaign_service.h"
#include "online/liveops/remote_event_storage.h"
#include "online/raffle/popup_raffle.h"

namespace tidemates {
namespace {

using LiveOps::Models::NormalizeEmail;
using UI::RaffleModel;
using Currencies = RaffleModel::Constants;

// The key names neither player nor campaign, so InitCampaign clears it when either changes.
constexpr std::string_view kDepositedKey = "events/comp/deposited";
constexpr Seconds kTickInterval = 0.5s;
constexpr int kBeginGamePriority = 100;

// A deployment may name its own page; otherwise it is the product's.
void OpenPage(std::string_view variable) {
  const std::string url = Game::Deployment.Variable(variable);
  VQApplication::OpenURL(url.empty() ? Project::Environment.Variables[variable] : url);
}

}  // namespace

REGISTER_COMPONENT(RaffleCampaignService);

void RaffleCampaignService::Describe(Schema<RaffleCampaignService>& schema) {
  schema.Field("liveOpsService", &RaffleCampaignService::liveOpsService_).Required();
  schema.Method("TestInit", &RaffleCampaignService::TestInit);
}

// The search is repeated until it finds a service, so callers must be ready for null.
Ref<RaffleCampaignService> RaffleCampaignService::Service() {
  static Ref<RaffleCampaignService> service;
  if (!service) service = Scenes::FindFirst<RaffleCampaignService>();
  return service;
}

std::string RaffleCampaignService::UserId() { return FirebaseManager::PlayerId(); }

void RaffleCampaignService::OnCreated() {
  LoadLocalSnapshot();
  LoadRemoteSnapshot();
}

void RaffleCampaignService::OnEnabled() {
  App::signals.On<BeginGameSignal>().Subscribe(this, &RaffleCampaignService::OnBeginGame, kBeginGamePriority);
  App::signals.On<EpisodeCompleteSignal>().Subscribe(this, [this](const auto&) { Earn(Currencies::Episodes, 1); });
  App::signals.On<SpentGemsSignal>().Subscribe(this,
                                               [this](const auto& spend) { Earn(Currencies::Gems, spend.gemsSpent); });
  App::signals.On<RequestPopupSignal>().Subscribe(this, &RaffleCampaignService::OnPopupRequested);
  App::signals.On<ClaimedRaffleProgress>().Subscribe(this, [this](const auto&) { SaveLocalSnapshot(); });
  FirebaseManager::OnFBIDChanged.Subscribe(this, &RaffleCampaignService::OnSignedIn);
  Model().SaveRequested.Subscribe(this, &RaffleCampaignService::SaveLocalSnapshot);
  tick_ = CallRepeating(this, {}, kTickInterval, [this] { OnTick(); });
}

void RaffleCampaignService::OnDisabled() {
  App::signals.On<BeginGameSignal>().Unsubscribe(this);
  App::signals.On<EpisodeCompleteSignal>().Unsubscribe(this);
  App::signals.On<SpentGemsSignal>().Unsubscribe(this);
  App::signals.On<RequestPopupSignal>().Unsubscribe(this);
  App::signals.On<ClaimedRaffleProgress>().Unsubscribe(this);
  FirebaseManager::OnFBIDChanged.Unsubscribe(this);
  Model().SaveRequested.Unsubscribe(this);
  tick_.Stop();
}

// Starting.

void RaffleCampaignService::FetchActiveCampaign() {
  campaign_ = liveOpsService_->LookupActiveCampaignByType(CampaignType);
  // A campaign already started is left alone here, while Begin starts it anew whatever started_id_
  // holds.
  if (IsEventRunning() && campaign_->id != started_id_) Spawn(this, InitCampaign(UserId(), campaign_));
}

void RaffleCampaignService::Begin(const std::string& user_id) {
  campaign_ = liveOpsService_->LookupActiveCampaignByType(CampaignType);
  if (IsEventRunning()) Spawn(this, InitCampaign(user_id, campaign_));
}

// After a switch of accounts, the next upload would replace the new player's entry with the old one's.
void RaffleCampaignService::OnSignedIn(const std::string& user_id) {
  if (IsEventRunning() && IsAnotherPlayer(user_id)) Spawn(this, InitCampaign(user_id, campaign_));
}

// False for an empty id and while the snapshot has no valid user, so neither signing out nor a
// first sign-in throws progress away.
bool RaffleCampaignService::IsAnotherPlayer(const std::string& user_id) const {
  return !user_id.empty() && localSnapshot_.user.IsValid() && user_id != localSnapshot_.user.userId;
}

// joined_ is cleared before the first await, which keeps OnTick from uploading while the player or
// campaign changes. Without a user id the campaign runs on the device alone. A failed join leaves
// joined_ false too, so the timer cannot write over an entry that was never read.
Task<> RaffleCampaignService::InitCampaign(std::string user_id, CampaignPtr campaign) {
  started_id_ = campaign->id;
  joined_ = false;
  LoadLocalSnapshot();

  if (IsAnotherPlayer(user_id) || localSnapshot_.CampaignId() != campaign->id) {
    const std::string known_id = localSnapshot_.user.userId;
    DeleteLocalSnapshot();
    localSnapshot_.user.userId = user_id.empty() ? known_id : user_id;
    // The emptied snapshot replaces the model's contents before the save; the other way round, the
    // save would bring the old progress back.
    ImportLocalSnapshotIntoModel();
    SaveLocalSnapshot();
    ClearPlayerPrefs();
  }
  ImportLocalSnapshotIntoModel();
  if (user_id.empty()) co_return;

  // Progress made before the first sign-in is this player's.
  if (!localSnapshot_.user.IsValid()) localSnapshot_.user.userId = user_id;
  try {
    joined_ = co_await JoinCampaign(user_id, campaign);
  } catch (const std::exception& error) {
    Log::Warning("The competition cannot be joined until the next launch: {}", error.what());
  }
}

Task<bool> RaffleCampaignService::JoinCampaign(std::string user_id, CampaignPtr campaign) {
  if (co_await StorageOf(campaign->id)->IsUserRegistered(user_id)) {
    UserModel remote = co_await StorageOf(campaign->id)->FetchUser(user_id);
    if (remote.userId.empty()) remote.userId = user_id;
    // Settled before the remote entry is adopted, while localSnapshot_ still has the device's own
    // address to compare.
    SettleSignUpReport(campaign->id, remote);
    AdoptRemote(remote);
    co_return true;
  }
  // No entry: the one written now holds the details of a sign-up that a kill interrupted before its own write, and
  // lands it, so the sign-up's report leaves with it. Until it is known to have landed, the report waits.
  remoteSnapshot_ = localSnapshot_.user;
  if (remoteSnapshot_.userId.empty()) remoteSnapshot_.userId = user_id;
  const bool registered = co_await StorageOf(campaign->id)->RegisterUser(remoteSnapshot_);
  if (registered) {
    SaveRemoteSnapshot();
    SettleSignUpReport(campaign->id, remoteSnapshot_);
  }
  co_return registered;
}

// The campaign id is set on the storage itself, so ask anew for each request: other work may point
// it elsewhere during an await.
Ref<RemoteEventStorage> RaffleCampaignService::StorageOf(const std::string& campaign_id) const {
  const Ref<RemoteEventStorage> storage = liveOpsService_->RemoteStorage();
  storage->SetCampaignId(campaign_id);
  return storage;
}

// Pass only what the backend is known to hold: OnTick takes equality with it as a sign that
// nothing is left to upload.
void RaffleCampaignService::RecordRemote(UserModel remote) {
  remoteSnapshot_ = std::move(remote);
  SaveRemoteSnapshot();
}

void RaffleCampaignService::AdoptRemote(const UserModel& remote) {
  if (!remote.IsValid()) return;
  RecordRemote(remote);
  TryImportRemoteSnapshot(remoteSnapshot_);
}

// Earning and uploading.

void RaffleCampaignService::Earn(const std::string& currency_id, int count) {
  if (!IsEventRunning() || Model().HasCompletedGoals()) return;
  // AddCurrency compares the new tokens with those in the snapshot, so the save has to come after
  // it.
  AddCurrency(currency_id, count);
  SaveLocalSnapshot();
}

// A currency with a goal stops at the goal's highest threshold: at 95 of 100, a count of 10 adds
// 5, and at 100 nothing more. Other currencies take the whole count. Tokens are recomputed from
// the wallet, not added up; if that lifts them from a saved 2 to 3, an event for 1 token is sent.
void RaffleCampaignService::AddCurrency(const std::string& currency_id, int count) {
  Currency::VirtualWallet& earned = Model().earnedWallet;
  const std::optional<RaffleModel::Goal> goal = Model().FindGoal(currency_id);
  const std::int64_t balance = earned.GetBalance(currency_id);
  const std::int64_t gain = goal ? std::min<std::int64_t>(count, goal->MaxThreshold() - balance) : count;
  if (gain <= 0) return;

  earned.Add(currency_id, gain);
  const int tokens = Model().CalcTokensEarned();
  earned.InitializeCurrency(Currencies::Tokens, tokens);
  const std::int64_t saved = localSnapshot_.user.wallet.GetBalance(Currencies::Tokens);
  if (tokens > saved) Analytics::Send_CompEarnToken(static_cast<int>(tokens - saved), currency_id);
}

void RaffleCampaignService::OnTick() {
  // Nobody is signed in while the account is being deleted, and its entry is to go.
  if (!joined_ || uploading_ || !IsEventRunning() || !App::HasInternet() || UserId().empty()) return;
  // An upload that is answered with false leaves remoteSnapshot_ as it was, so the difference
  // remains and a later tick tries again.
  if (!localSnapshot_.user.Equals(remoteSnapshot_)) Spawn(this, UpdateSnapshotAsync());
}

Task<bool> RaffleCampaignService::UpdateSnapshotAsync() {
  if (IsBlank(localSnapshot_.CampaignId())) co_return false;
  Currency::VirtualWallet& wallet = localSnapshot_.user.wallet;
  wallet.InitializeCurrency(Currencies::Tokens, RaffleModel::CalcTokensEarned(wallet, localSnapshot_.campaign->goals));

  // This copy is what gets recorded on success, as localSnapshot_ can move on during the await. If
  // 5 episodes are sent and a sixth is earned meanwhile, the snapshots still differ and a later
  // tick uploads the sixth.
  const UserModel sent = localSnapshot_.user;
  const Ref<RemoteEventStorage> storage = StorageOf(localSnapshot_.CampaignId());
  uploading_ = true;
  const bool ok = co_await storage->UpdateUser(sent.userId, sent);
  uploading_ = false;
  if (ok) RecordRemote(sent);
  co_return ok;
}

Task<bool> RaffleCampaignService::TryRegisterEmailAsync(std::string user_id, std::string email, std::string fullname,
                                                        bool opted_into_marketing) {
  // PopupRaffle's own guard goes with the popup while its work runs on under the popup manager, so
  // a reopened popup could start a second registration. The flag is cleared on success and on
  // failure alike.
  if (registering_) throw std::runtime_error("A registration is already running");
  registering_ = true;
  try {
    const bool added =
        co_await RegisterEmail(std::move(user_id), std::move(email), std::move(fullname), opted_into_marketing);
    registering_ = false;
    co_return added;
  } catch (...) {
    registering_ = false;
    throw;
  }
}

// False means that the address is registered but not in the player's own entry; other failures
// throw.
Task<bool> RaffleCampaignService::RegisterEmail(std::string user_id, std::string email, std::string fullname,
                                                bool opted_into_marketing) {
  if (!IsCampaignValid()) throw std::runtime_error("No valid campaign available");
  const std::string campaign_id = campaign_->id;
  email = NormalizeEmail(email);
  const std::string entry = EntryOf(campaign_id, user_id);
  if (co_await StorageOf(campaign_id)->IsEmailRegistered(email)) {
    UserModel own = co_await StorageOf(campaign_id)->FetchUser(user_id);
    if (own.userId.empty()) own.userId = user_id;
    SettleSignUpReport(campaign_id, own);
    AdoptRemote(own);
    // The address may be the player's own, from an earlier attempt whose answer was lost; that
    // counts as success.
    co_return own.IsValid() && NormalizeEmail(own.email) == email;
  }

  // Run again, this puts the earlier details back.
  const auto swap_details = [&] {
    UI::UserInfo& info = Model().userInfo;
    // Each swap leaves the old value in this coroutine's parameters, and the save carries the new
    // ones into localSnapshot_, from which the entry is sent.
    std::swap(info.email, email);
    std::swap(info.fullname, fullname);
    std::swap(info.marketingOptIn, opted_into_marketing);
    SaveLocalSnapshot();
  };
  swap_details();
  // The report joins the commit of the details, and waits for the backend: it leaves with the entry's landing, also
  // when a kill comes first and a later launch learns of it from the backend, and never when the entry did not land.
  Outbox::Withdraw(entry);
  // After the swap opted_into_marketing holds the old choice, so the new one is read from the
  // model. The withdrawal above keeps a repeated attempt from leaving two reports under one entry.
  Analytics::Send_CompEmailRegistered(Model().userInfo.marketingOptIn, entry);
  // The entry goes to the backend only once the report is on disk, so that no kill can leave the entry without it.
  if (!FileCommit::Flush()) {
    swap_details();
    Outbox::Withdraw(entry);
    throw std::runtime_error("The registration could not be recorded");
  }
  const UserModel sent = localSnapshot_.user;
  if (!co_await StorageOf(campaign_id)->UpdateUser(user_id, sent)) {
    // The write may have landed with its answer lost: the next look at the backend's entry settles the report.
    swap_details();
    throw std::runtime_error("The registration could not be stored");
  }
  RecordRemote(sent);
  co_return true;
}

// To be called once the sign-up mark is saved. If a kill comes first, a later JoinCampaign finds
// the entry and releases the report instead.
void RaffleCampaignService::SignedUp(const std::string& user_id) const {
  if (campaign_) Outbox::Release(EntryOf(campaign_->id, user_id));
}

// A later launch finds a waiting report by this text, for example competition entry c1 u1, so a
// changed format would strand those already stored.
std::string RaffleCampaignService::EntryOf(const std::string& campaign_id, const std::string& user_id) {
  return fmt::format("competition entry {} {}", campaign_id, user_id);
}

// A kill between the details and the sign-up's mark leaves the details alone on the device: the entry completes them.
void RaffleCampaignService::SettleSignUpReport(const std::string& campaign_id, const UserModel& remote) {
  const std::string entry = EntryOf(campaign_id, remote.userId);
  // An entry without an address means that the sign-up did not land, so its report is dropped.
  if (!remote.IsValid() || IsBlank(remote.email)) return Outbox::Withdraw(entry);
  Outbox::Release(entry);
  if (!localSnapshot_.stats.signedUp && NormalizeEmail(localSnapshot_.user.email) == NormalizeEmail(remote.email)) {
    Model().userInfo.signedUp = true;
    SaveLocalSnapshot();
  }
}

// The screens' part.

int RaffleCampaignService::DepositedCount() const { return Prefs::GetInt(kDepositedKey); }

void RaffleCampaignService::SetDepositedCount(int count) {
  Prefs::SetInt(kDepositedKey, count);
  Prefs::Save();
}

void RaffleCampaignService::ClearPlayerPrefs() {
  Prefs::DeleteKey(kDepositedKey);
  Prefs::Save();
}

RaffleTab RaffleCampaignService::SelectBestTab() const {
  const UI::UserInfo& info = Model().userInfo;
  return info.signedUp || info.HasSkippedSignup() ? RaffleTab::Progress : RaffleTab::Promo;
}

void RaffleCampaignService::OnPopupRequested(const RequestPopupSignal& signal) {
  if (signal.popupId != PopupRaffle::PopupId) return;
  RaffleModel& model = Model();
  // Tokens beyond the claimed ones lead to the progress tab even before a sign-up: with 3 earned
  // and 2 claimed it opens there, with 3 and 3 SelectBestTab decides.
  const bool unrevealed = model.CalcTokensEarned() > RaffleModel::CalcTokensEarned(model.claimedWallet, model.goals);
  PopupRaffle::Show(unrevealed ? RaffleTab::Progress : SelectBestTab(), {});
  if (signal.byUser) ++model.userInfo.userVisits;
}

void RaffleCampaignService::OpenTermsUrl() const { OpenPage("url/competition/terms"); }

void RaffleCampaignService::OpenInfoUrl() const { OpenPage("url/competition/info"); }

void RaffleCampaignService::AmendAnalyticsPayload(Json& payload) const {
  if (!localSnapshot_.campaign) return;
  // Replaces the payload as a whole, so fields put there earlier are lost. The registered flag
  // comes from the saved snapshot, the amounts from the live model.
  payload = {{"registered", localSnapshot_.stats.signedUp},
             {"campaignId", localSnapshot_.campaign->id},
             {"p_gems", Model().earnedWallet.GetBalance(Currencies::Gems)},
             {"p_episodes", Model().earnedWallet.GetBalance(Currencies::Episodes)},
             {"p_tokens", Model().CalcTokensEarned()}};
}

}  // namespace tidemates
