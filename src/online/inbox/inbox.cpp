#include "online/inbox/inbox.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "economy/items/unsettled_grants.h"
#include "economy/store/granted_orders.h"
#include "engine/base/digest.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "services/connectivity/connectivity.h"

namespace tidemates {
namespace {

constexpr std::string_view INBOX_ENCRYPTED_FILE = "inbox.dat";
constexpr std::string_view kLogHeader = "<b><color=cyan>INBOX MANAGER</color></b> ";
constexpr size_t kClaimTokenBytes = 12;
// A claim's token from another device: far past one of ours.
constexpr size_t kMaxClaimBytes = 1 << 10;

std::string_view SourceOf(std::string_view category) {
  if (EqualsIgnoreCase(category, "gift")) return Analytics::ISOURCE_INBOX_GIFT;
  if (EqualsIgnoreCase(category, "sanlo")) return Analytics::ISOURCE_INBOX_SANLO;
  return Analytics::ISOURCE_INBOX;
}

// Whether a message is the signed-in user's, or nobody is signed in.
bool OfSession(const Inbox::InboxItem& item, const std::string& session) {
  return item.account.empty() || session.empty() || item.account == session;
}

bool IsClaimedIn(const Json& message) { return AsInteger(Member(message, "status")) == Inbox::InboxItem::kClaimed; }

// As the backend holds it: nothing is granted.
void TakeOthersClaim(Inbox::InboxItem& item, const Json& message) {
  Log::Info("--- {} was collected on another device", item.uid);
  item.status = Inbox::InboxItem::kClaimed;
  item.claimedTS = AsInteger(Member(message, "claimedTS")).value_or(0);
  item.claimToken = AsText(Member(message, "claimToken")).value_or("");
}

}  // namespace

std::string Inbox::ClaimOrder(const InboxItem& item) {
  return fmt::format("{}{}@{}", GrantedOrders::kClaimPrefix, item.uid, item.claimedTS);
}

REGISTER_COMPONENT(Inbox);

void Inbox::InboxItem::Describe(Schema<InboxItem>& schema) {
  schema.Field("category", &InboxItem::category);
  schema.Field("creationTS", &InboxItem::creationTS);
  schema.Field("retrievalTS", &InboxItem::retrievalTS);
  schema.Field("claimedTS", &InboxItem::claimedTS);
  schema.Field("text", &InboxItem::text);
  schema.Field("rewards", &InboxItem::rewards);
  schema.Field("status", &InboxItem::status);
  schema.Field("uid", &InboxItem::uid);
  schema.Field("claimToken", &InboxItem::claimToken);
  schema.Field("account", &InboxItem::account);
}

std::string Inbox::InboxItem::ToString() const {
  std::string lines = fmt::format("--- category: {}\n--- creationTS: {}\n", category, creationTS);
  for (const GameItem& reward : rewards.value_or(std::vector<GameItem>())) {
    lines += fmt::format("--- {} x{}\n", reward.key, reward.quantity);
  }
  return lines + fmt::format("--- status: {}\n", status);
}

std::string Inbox::InboxData::ToString() const {
  std::string lines;
  for (const auto& [uid, item] : inbox) lines += fmt::format("--- {}: {}", uid, item.ToString());
  return lines;
}

std::string Inbox::Admit(InboxItem& item, std::string_view uid, bool& changed) {
  for (auto& [language, text] : item.text) {
    if (text.size() <= kMaxTextBytes) continue;
    Log::Warning("--- The inbox message {} has its text in \"{:.8}\" cut from {} bytes to {}", uid, language,
                 text.size(), kMaxTextBytes);
    text = std::string(CutUtf8(text, kMaxTextBytes));
    changed = true;
  }
  // Measured as it was sent: what this device adds (its ids, times and claim) does not count, so that a message taken
  // as it arrives is taken again at the next launch.
  InboxItem sent = item;
  sent.retrievalTS = sent.claimedTS = 0;
  sent.uid.clear();
  sent.account.clear();
  sent.claimToken.clear();
  if (DumpJson(ToJson(sent)).size() > kMaxMessageBytes) {
    return fmt::format("it takes more than {} bytes", kMaxMessageBytes);
  }
  if (item.claimToken.size() > kMaxClaimBytes) return fmt::format("its claim has more than {} bytes", kMaxClaimBytes);
  if (item.rewards && !KeepGrantable(*item.rewards, fmt::format("The inbox message {}", uid))) changed = true;
  return {};
}

bool Inbox::Load() {
  const Path file = App::GetPersistentPath(INBOX_ENCRYPTED_FILE, {"Data"});
  if (const std::optional<Json> stored = PlayerFile::Read(INBOX_ENCRYPTED_FILE)) {
    try {
      data_ = FromJson<InboxData>(*stored);
      if (Constants::VERBOSE())
        Log::Info("Loaded <b><color=cyan>Local Inbox</color></b> / Items: {}", data_.inbox.size());
      // An earlier version kept what it was sent: the file goes aside as damaged, and the other messages stay.
      bool changed = false;
      for (auto entry = data_.inbox.begin(); entry != data_.inbox.end();) {
        const std::string refusal = Admit(entry->second, entry->first, changed);
        if (refusal.empty()) {
          ++entry;
          continue;
        }
        Log::Warning("--- The inbox message {} is refused: {}", entry->first, refusal);
        changed = true;
        entry = data_.inbox.erase(entry);
      }
      if (!changed) return true;
      Log::Warning("{} cannot be kept as it is and is set aside", INBOX_ENCRYPTED_FILE);
      // Copied, not renamed: the copy and what is kept land in one commit, and a kill before it leaves the file, with
      // its waiting claims, for the next launch to clean again.
      CopyAside(file);
      Save();
      return true;
    } catch (const DataError&) {
      Log::Warning("Invalid INBOX file....\nReset values");
      SetAside(file);
    }
  }
  Reset();
  Save();
  return false;
}

bool Inbox::Save() { return PlayerFile::Write(INBOX_ENCRYPTED_FILE, ToJson(data_)); }

std::pair<bool, bool> Inbox::AddItems(const std::optional<std::string>& json, const std::string& account) {
  if (!json) return {false, true};
  const Json fetched = TryParseJson(*json).value_or(Json());
  // The database hands out a node whose ids are 0, 1, 2... as a list.
  const Json& messages = Member(fetched, "inbox");
  if (!messages.is_structured()) {
    Log::Error("--- Invalid New Inbox Data!\n{}", *json);
    return {false, false};
  }

  added_.clear();
  for (const auto& [uid, message] : messages.items()) {
    if (Merge(uid, message, account)) added_.push_back(uid);
  }
  return {true, !added_.empty()};
}

// A malformed message does not keep the others from the player.
bool Inbox::Merge(const std::string& uid, const Json& message, const std::string& account) {
  if (message.is_null()) return false;
  if (const auto held = data_.inbox.find(uid); held != data_.inbox.end()) {
    // Another device's claim. One of this device's own is settled when it is sent again.
    InboxItem& item = held->second;
    const bool same_inbox = item.account.empty() || item.account == account;
    if (same_inbox && IsClaimedIn(message) && !item.IsClaimed() && !item.IsClaimWaiting()) {
      if (AsText(Member(message, "claimToken")).value_or("").size() > kMaxClaimBytes) {
        Log::Warning("--- The claim of the inbox message {} is refused: it has more than {} bytes", uid,
                     kMaxClaimBytes);
        return false;
      }
      TakeOthersClaim(item, message);
    }
    return false;
  }
  try {
    auto item = FromJson<InboxItem>(message);
    bool changed = false;
    if (const std::string refusal = Admit(item, uid, changed); !refusal.empty()) {
      Log::Warning("--- The inbox message {} is refused: {}", uid, refusal);
      return false;
    }
    item.retrievalTS = NetworkTime::NowMS();
    item.uid = uid;
    item.account = account;
    data_.inbox.emplace(uid, std::move(item));
  } catch (const DataError& error) {
    Log::Warning("ERROR GETTING INBOX:{}", error.what());
    return false;
  }
  Log::Info("--- Add <b><color=cyan>InboxData</color></b> : <b>{}</b>", uid);
  return true;
}

std::vector<Inbox::InboxItem> Inbox::GetData() const {
  std::vector<InboxItem> items;
  const std::string session = FirebaseManager::PlayerId();
  for (const auto& [uid, item] : data_.inbox) {
    if (OfSession(item, session)) items.emplace_back(item).uid = uid;
  }
  std::ranges::sort(items, {}, [](const InboxItem& item) { return std::tie(item.creationTS, item.uid); });
  return items;
}

Json Inbox::NewRetrievals() const {
  Json retrievals = Json::object();
  for (const std::string& uid : added_) {
    if (const auto item = data_.inbox.find(uid); item != data_.inbox.end()) {
      retrievals[uid + "/retrievalTS"] = item->second.retrievalTS;
    }
  }
  return retrievals;
}

bool Inbox::DoClaim(const std::string& uid, std::function<void(ClaimOutcome)> on_decided) {
  const auto found = data_.inbox.find(uid);
  if (found == data_.inbox.end()) {
    Log::Error("! Error claiming item:{}:there is no such message", uid);
    return false;
  }
  InboxItem& item = found->second;
  if (item.IsClaimed()) return false;
  if (!OfSession(item, FirebaseManager::PlayerId())) {
    Log::Error("! Error claiming item:{}:the message is another user's", uid);
    return false;
  }
  Log::Info("{}<color=yellow>Claim Inbox Reward:{}", kLogHeader, uid);
  if (item.claimToken.empty()) {
    item.claimToken = ToHex(Random::SecureBytes(kClaimTokenBytes));
    item.claimedTS = NetworkTime::NowMS();
    if (item.account.empty()) item.account = FirebaseManager::PlayerId();
  }
  // On the disk before it is sent, so that an answer lost to a kill is asked for again. One that waits for the disk
  // goes out once a later commit has written it.
  if (!Save() || !FileCommit::Flush()) {
    Log::Error("! Error claiming item:{}:the inbox could not be saved", uid);
    unwritten_ = true;
    return false;
  }
  Send(uid, std::move(on_decided));
  return true;
}

void Inbox::SendWaitingClaims() {
  // A token that the disk could not take may yet be lost to a kill; it goes out once a commit has written it.
  if (unwritten_) return;
  const std::string session = FirebaseManager::PlayerId();
  if (session.empty()) return;
  for (const auto& [uid, item] : data_.inbox) {
    if (item.IsClaimWaiting() && (item.account.empty() || item.account == session) &&
        std::ranges::find(sending_, uid) == sending_.end()) {
      Send(uid, {});
    }
  }
}

void Inbox::Update() {
  const bool reachable = services::Get<services::Connectivity>().IsReachable();
  std::string session = reachable ? FirebaseManager::PlayerId() : std::string();
  const bool written = unwritten_ && PlayerFile::Written(INBOX_ENCRYPTED_FILE);
  if (session == session_ && !written) return;
  session_ = std::move(session);
  if (session_.empty()) return;
  if (written) unwritten_ = false;
  SendWaitingClaims();
}

void Inbox::Send(const std::string& uid, std::function<void(ClaimOutcome)> on_decided) {
  const InboxItem& item = data_.inbox.at(uid);
  sending_.push_back(uid);
  FirebaseManager::ClaimInboxMessage(
      uid, item.claimToken, item.claimedTS,
      Owned(this, [this, uid, token = item.claimToken, on_decided = std::move(on_decided)](std::optional<bool> taken,
                                                                                           const Json& message) {
        std::erase(sending_, uid);
        const ClaimOutcome verdict = !taken   ? ClaimOutcome::Waiting
                                     : *taken ? ClaimOutcome::Granted
                                              : ClaimOutcome::Refused;
        const ClaimOutcome outcome = Decide(uid, token, verdict, message);
        if (on_decided) return on_decided(outcome);
        // A claim sent again after a fetch, whose views have been drawn meanwhile.
        if (outcome != ClaimOutcome::Waiting) FirebaseManager::InvokeInboxRefreshed();
      }));
}

Inbox::ClaimOutcome Inbox::Decide(const std::string& uid, const std::string& token, ClaimOutcome verdict,
                                  const Json& message) {
  const auto found = data_.inbox.find(uid);
  if (found == data_.inbox.end() || found->second.claimToken != token) return ClaimOutcome::Refused;
  InboxItem& item = found->second;
  if (item.IsClaimed()) return verdict == ClaimOutcome::Granted ? verdict : ClaimOutcome::Refused;
  if (verdict == ClaimOutcome::Waiting) {
    Log::Info("--- The claim of {} waits for the backend", uid);
    return verdict;
  }
  if (verdict == ClaimOutcome::Granted) return Grant(item) ? verdict : ClaimOutcome::Waiting;

  TakeOthersClaim(item, message);
  if (!Save()) Log::Warning("--- Unable to save Local Inbox");
  return verdict;
}

// The saved game before the inbox: a grant is never marked as done before it is kept.
bool Inbox::Grant(InboxItem& item) {
  const auto fail = [&](std::string_view reason) {
    Log::Error("! Error claiming item:{}:{}", item.uid, reason);
    return false;
  };
  bool ok = true;
  bool granted = false;
  std::string order;
  // Named as an order, with what it granted, so that whichever save the player keeps over another holds it once.
  try {
    order = GrantedOrders::Numbered(ClaimOrder(item));
    GrantedOrders::Remember(order);
    UnsettledGrants::BeginOrder(order);
    granted = App::Game()->ItemsAdd(item.rewards.value_or(std::vector<GameItem>()), SourceOf(item.category));
  } catch (const std::exception& error) {
    ok = fail(error.what());
  }
  UnsettledGrants::EndOrder();
  GrantedOrders::GiveBack(order);
  // Nothing was granted: the claim, which the backend holds as this device's, is granted when sent again.
  if (!granted && !ok) return false;
  item.status = InboxItem::kClaimed;
  Log::Info("LocalTimeMS:{} ServerTimeMS:{}", item.claimedTS, ServerTime::NowMS());
  App::Game()->Save(false, true);
  if (!Save()) ok = fail("the inbox could not be saved");
  return ok || granted;
}

}  // namespace tidemates
