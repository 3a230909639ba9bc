#include "online/inbox/inbox.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"

namespace tidemates {
namespace {

constexpr std::string_view INBOX_ENCRYPTED_FILE = "inbox.dat";
constexpr std::string_view kLogHeader = "<b><color=cyan>INBOX MANAGER</color></b> ";

std::string_view SourceOf(std::string_view category) {
  if (EqualsIgnoreCase(category, "gift")) return Analytics::ISOURCE_INBOX_GIFT;
  if (EqualsIgnoreCase(category, "sanlo")) return Analytics::ISOURCE_INBOX_SANLO;
  return Analytics::ISOURCE_INBOX;
}

}  // namespace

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

bool Inbox::Load() {
  if (const std::optional<Json> stored = PlayerFile::Read(INBOX_ENCRYPTED_FILE)) {
    try {
      data_ = FromJson<InboxData>(*stored);
      if (Constants::VERBOSE())
        Log::Info("Loaded <b><color=cyan>Local Inbox</color></b> / Items: {}", data_.inbox.size());
      return true;
    } catch (const DataError&) {
      Log::Warning("Invalid INBOX file....\nReset values");
      SetAside(App::GetPersistentPath(INBOX_ENCRYPTED_FILE, {"Data"}));
    }
  }
  Reset();
  Save();
  return false;
}

bool Inbox::Save() { return PlayerFile::Write(INBOX_ENCRYPTED_FILE, ToJson(data_)); }

std::pair<bool, bool> Inbox::AddItems(const std::optional<std::string>& json) {
  if (!json) return {false, true};
  const Json fetched = TryParseJson(*json).value_or(Json());
  // The database hands out a node whose ids are 0, 1, 2... as a list.
  const Json& messages = Member(fetched, "inbox");
  if (!messages.is_structured()) {
    Log::Error("--- Invalid New Inbox Data!\n{}", *json);
    return {false, false};
  }

  bool added = false;
  for (const auto& [uid, message] : messages.items()) added |= Merge(uid, message);
  Validator();
  return {true, added};
}

// A malformed message does not keep the others from the player.
bool Inbox::Merge(const std::string& uid, const Json& message) {
  if (message.is_null() || data_.inbox.contains(uid)) return false;
  try {
    auto item = FromJson<InboxItem>(message);
    item.retrievalTS = NetworkTime::NowMS();
    item.uid = uid;
    data_.inbox.emplace(uid, std::move(item));
  } catch (const DataError& error) {
    Log::Warning("ERROR GETTING INBOX:{}", error.what());
    return false;
  }
  Log::Info("--- Add <b><color=cyan>InboxData</color></b> : <b>{}</b>", uid);
  return true;
}

void Inbox::Validator() const {
  for (const auto& [uid, item] : data_.inbox) {
    if (!item.rewards) continue;
    const auto invalid = std::ranges::find(*item.rewards, GameItemType::none, &GameItem::type);
    if (invalid != item.rewards->end()) {
      Log::Warning("Invalid Inbox Reward Key:\n{}={}", invalid->key, EnumName(invalid->type()));
    }
  }
}

std::vector<Inbox::InboxItem> Inbox::GetData() const {
  std::vector<InboxItem> items;
  for (const auto& [uid, item] : data_.inbox) items.emplace_back(item).uid = uid;
  std::ranges::sort(items, {}, [](const InboxItem& item) { return std::tie(item.creationTS, item.uid); });
  return items;
}

bool Inbox::DoClaim(const std::string& uid) {
  const auto fail = [&](std::string_view reason) {
    Log::Error("! Error claiming item:{}:{}", uid, reason);
    return false;
  };
  const auto found = data_.inbox.find(uid);
  if (found == data_.inbox.end()) return fail("there is no such message");
  if (found->second.IsClaimed()) return false;
  Log::Info("{}<color=yellow>Claim Inbox Reward:{}", kLogHeader, uid);

  const InboxItem item = found->second;
  bool ok = true;
  int granted = 0;
  try {
    for (const GameItem& reward : item.rewards.value_or(std::vector<GameItem>())) {
      App::Game()->ItemAdd(reward, SourceOf(item.category));
      ++granted;
    }
  } catch (const std::exception& error) {
    ok = fail(error.what());
    if (granted == 0) return false;
  }

  InboxItem& stored = data_.inbox.at(uid);
  stored.status = InboxItem::kClaimed;
  stored.claimedTS = NetworkTime::NowMS();
  Log::Info("LocalTimeMS:{} ServerTimeMS:{}", stored.claimedTS, ServerTime::NowMS());
  if (!Save()) ok = fail("the inbox could not be saved");
  App::Game()->Save(false, true);
  FirebaseManager::SaveInboxToServer(this);
  return ok;
}

}  // namespace tidemates
