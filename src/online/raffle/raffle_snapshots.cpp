// The competition's two files, and the copying between them and the model.
#include "core/app/app.h"
#include "engine/base/strings.h"
#include "online/raffle/raffle_campaign_service.h"

namespace tidemates {
namespace {

constexpr std::string_view kLocalSnapshotFile = "local_data.txt";
constexpr std::string_view kRemoteSnapshotFile = "remote_data.txt";
const Subfolders kEventFolder = {"Events", "raffle"};

// While nobody is signed in, the id that is known stays.
void StampUserId(LiveOps::Models::UserModel& user) {
  if (std::string id = RaffleCampaignService::UserId(); !id.empty()) user.userId = std::move(id);
}

}  // namespace

void LiveOps::Data::RaffleCampaignSnapshot::Describe(Schema<RaffleCampaignSnapshot>& schema) {
  schema.Field("user", &RaffleCampaignSnapshot::user);
  schema.Field("claimedWallet", &RaffleCampaignSnapshot::claimedWallet);
  schema.Field("campaign", &RaffleCampaignSnapshot::campaign);
  schema.Field("stats", &RaffleCampaignSnapshot::stats);
}

// The record is refilled from the model before it is written, so a name, email, wallet or stats
// changed in localSnapshot_ alone is lost here.
void RaffleCampaignService::SaveLocalSnapshot() {
  const UI::RaffleModel& model = Model();
  UserModel& user = localSnapshot_.user;
  // Without a current campaign the field is emptied, so an earlier campaign does not stay in the
  // file.
  localSnapshot_.campaign = campaign_ ? std::optional(*campaign_) : std::nullopt;
  StampUserId(user);
  user.fullname = model.userInfo.fullname;
  user.email = model.userInfo.email;
  user.marketingOptIn = model.userInfo.marketingOptIn;
  user.wallet = model.earnedWallet.Copy();
  localSnapshot_.claimedWallet = model.claimedWallet.Copy();
  localSnapshot_.stats = model.userInfo;

  Json json = ToJson(localSnapshot_);
  // These two values are worked out at saving time and put into the JSON alone, after the record
  // has been converted.
  json["user"]["IsValid"] = user.IsValid();
  json["stats"]["HasSkippedSignup"] = model.userInfo.HasSkippedSignup();
  App::SaveText(kLocalSnapshotFile, kEventFolder, DumpJson(json));
}

// A missing, blank or unreadable file leaves the record in memory as it was.
void RaffleCampaignService::LoadLocalSnapshot() {
  const std::string text = App::LoadText(kLocalSnapshotFile, kEventFolder).value_or("");
  if (IsBlank(text)) return;
  if (std::optional<Snapshot> snapshot = TryParseRecord<Snapshot>(text, Case::Ignore)) {
    localSnapshot_ = *std::move(snapshot);
  } else {
    Log::Error("The competition's {} cannot be read", kLocalSnapshotFile);
    SetAside(App::GetPersistentPath(kLocalSnapshotFile, kEventFolder));
  }
}

void RaffleCampaignService::DeleteLocalSnapshot() {
  App::DeleteFile(kLocalSnapshotFile, kEventFolder);
  // Without this reset, a later save with nobody signed in would write the old user id back, since
  // StampUserId keeps a known one.
  localSnapshot_ = {};
}

void RaffleCampaignService::SaveRemoteSnapshot() {
  StampUserId(remoteSnapshot_);
  App::SaveText(kRemoteSnapshotFile, kEventFolder, DumpJson(remoteSnapshot_.ToDictionary()));
}

// True means that remoteSnapshot_ was replaced from the file. On false it keeps its earlier value.
bool RaffleCampaignService::LoadRemoteSnapshot() {
  const std::string text = App::LoadText(kRemoteSnapshotFile, kEventFolder).value_or("");
  if (IsBlank(text)) return false;
  const std::optional<Json> fields = TryParseJson(text);
  // Text such as [1] is valid JSON but no object, and is refused as well.
  if (!fields || !fields->is_object()) {
    Log::Error("The competition's {} cannot be read", kRemoteSnapshotFile);
    return false;
  }
  remoteSnapshot_ = UserModel::FromDictionary(*fields);
  return true;
}

void RaffleCampaignService::ImportSnapshotIntoModel(const Snapshot& snapshot, UI::RaffleModel& model) {
  // This replaces the whole userInfo, so it has to come before the lines that set single fields;
  // after them it would overwrite the user's values with those from the stats.
  model.userInfo = snapshot.stats;
  model.userInfo.email = snapshot.user.email;
  model.userInfo.fullname = snapshot.user.fullname;
  model.userInfo.marketingOptIn = snapshot.user.marketingOptIn;
  // The email decides this, whatever the stats say: a blank one means not signed up.
  model.userInfo.signedUp = !IsBlank(snapshot.user.email);
  model.SetWallet(snapshot.user.wallet);
  model.claimedWallet = snapshot.claimedWallet.Copy();

  const auto& campaign = snapshot.campaign;
  model.eventId = snapshot.CampaignId();
  model.startTime = campaign ? std::optional(campaign->startTime) : std::nullopt;
  model.endTime = campaign ? std::optional(campaign->endTime) : std::nullopt;
  model.goals = campaign ? campaign->goals : UI::RaffleModel::Goals();
}

// Remote fields win, except that each currency keeps the larger balance: 5 here and 3 there give
// 5. False means that nothing was changed.
bool RaffleCampaignService::TryImportRemoteSnapshot(const UserModel& remote) {
  UserModel& local = localSnapshot_.user;
  if (!remote.IsValid() || !local.IsValid() || local.Equals(remote)) return false;

  UserModel merged = remote;
  // Currencies known only to the remote side need no visit, because the merged copy starts with
  // them.
  for (const std::string& currency : local.wallet.CurrencyNames()) {
    const std::int64_t larger = std::max(local.wallet.GetBalance(currency), merged.wallet.GetBalance(currency));
    merged.wallet.InitializeCurrency(currency, larger);
  }
  local = std::move(merged);
  // The model must take in the merged record before the save, which reads the model back into the
  // record; the other way round, old values would undo the merge. The deposited count then comes
  // from the updated model.
  ImportLocalSnapshotIntoModel();
  SaveLocalSnapshot();
  SetDepositedCount(Model().CalcTokensEarned());
  return true;
}

}  // namespace tidemates
