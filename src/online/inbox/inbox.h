// The player's reward messages, reached as `App::GetInbox()`. The store grows by merging what the backend has sent,
// and a stored message changes only by being claimed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/game_item.h"
#include "engine/scene/component.h"

namespace tidemates {

class Inbox : public Component {
 public:
  struct InboxItem {
    static constexpr int kClaimed = 1;

    static void Describe(Schema<InboxItem>& schema);
    bool IsClaimed() const { return status == kClaimed; }
    std::string ToString() const;

    // "gift", "sanlo", "xsolla" or empty.
    std::string category;
    // In the sender's unit; it only orders the messages.
    std::int64_t creationTS = 0;
    // Epoch milliseconds on this device's clock; 0 until it has happened.
    std::int64_t retrievalTS = 0;
    std::int64_t claimedTS = 0;
    // By language code.
    std::map<std::string, std::string> text;
    std::optional<std::vector<GameItem>> rewards;
    int status = 0;
    std::string uid;
  };

  struct InboxData {
    static void Describe(Schema<InboxData>& schema) { schema.Field("inbox", &InboxData::inbox); }
    std::string ToString() const;

    std::map<std::string, InboxItem> inbox;
  };

  // False when there was no file to read; the store then starts empty.
  bool Load();
  void Reset() { data_ = {}; }
  bool Save();

  // Merges {"inbox": the cloud node}; gives whether the store should be saved, and whether it has new messages.
  std::pair<bool, bool> AddItems(const std::optional<std::string>& json);
  // Logs the messages with a reward of no known kind.
  void Validator() const;
  // Oldest first.
  std::vector<InboxItem> GetData() const;
  // The messages by id.
  std::string GetJson() const { return DumpJson(ToJson(data_.inbox)); }

  // Grants a message's rewards, once. False for an unknown or claimed message, and when any step fails.
  bool DoClaim(const std::string& uid);

 private:
  void OnCreated() override { Load(); }
  bool Merge(const std::string& uid, const Json& message);

  InboxData data_;
};

}  // namespace tidemates
