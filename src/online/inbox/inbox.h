// The player's reward messages, reached as `App::GetInbox()`. The store grows by merging what the backend has sent,
// and a stored message changes only by being claimed, here or, as the backend tells, on another device of the player.
// The backend decides each claim, once: a device grants a message's rewards only when the backend has taken its claim.
#pragma once

#include <cstdint>
#include <functional>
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
    // Not claimed, and with something to collect: a message whose rewards were all refused keeps its words only. One
    // sent with no list of rewards is collected as ever, granting nothing.
    bool IsCollectable() const { return !IsClaimed() && (!rewards || !rewards->empty()); }
    // Claimed here, and the backend's answer not yet known.
    bool IsClaimWaiting() const { return !IsClaimed() && !claimToken.empty(); }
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
    // Made by the claim of one device, which tells its own claim from another's on the backend.
    std::string claimToken;
    // The user from whose inbox the message came, to whom alone its claim is sent; empty in messages merged before it
    // was kept, which belong to whoever is signed in.
    std::string account;
  };

  // What a message may hold, checked as it arrives and as the file is read: a text is cut to this in each language,
  // far past any letter's length, and a message that takes more than the whole once cut would stall the frame that
  // lays it out.
  static constexpr std::size_t kMaxTextBytes = 16 << 10;
  static constexpr std::size_t kMaxMessageBytes = 64 << 10;
  // Cuts the texts and drops the rewards that are not grantable (`KeepGrantable`), noting in `changed` that it did,
  // and gives why the message is not kept at all: too large. Empty when it is; one left with no rewards still shows
  // its words, with nothing to collect.
  static std::string Admit(InboxItem& item, std::string_view uid, bool& changed);

  struct InboxData {
    static void Describe(Schema<InboxData>& schema) { schema.Field("inbox", &InboxData::inbox); }
    std::string ToString() const;

    std::map<std::string, InboxItem> inbox;
  };

  // False when there was no file to read; the store then starts empty.
  bool Load();
  void Reset() { data_ = {}; }
  bool Save();

  // Merges {"inbox": the cloud node} of `account`'s inbox; gives whether the store should be saved, and whether it has
  // new messages.
  std::pair<bool, bool> AddItems(const std::optional<std::string>& json, const std::string& account);
  // The messages of the signed-in user, or of the last one while nobody is, oldest first.
  std::vector<InboxItem> GetData() const;
  // The messages by id.
  std::string GetJson() const { return DumpJson(ToJson(data_.inbox)); }

  enum class ClaimOutcome {
    Granted,  // The rewards are the player's.
    Refused,  // Another device had claimed the message: nothing was granted, and it shows as collected.
    Waiting,  // No answer yet. The claim is sent again after each fetch, and granted once the backend takes it.
  };

  // Asks the backend for a message's rewards; `on_decided` runs when it has answered, or could not. False, and nothing
  // asked, for an unknown or claimed message and one of another signed-in user; false too when the claim cannot be
  // written yet, and then it is asked once a later commit has written it.
  bool DoClaim(const std::string& uid, std::function<void(ClaimOutcome)> on_decided = {});
  // Sends again each claim of the signed-in user whose answer is not known, once the claims are on disk.
  void SendWaitingClaims();
  // The name under which a claimed message's rewards are listed with the store's orders in the saved game.
  static std::string ClaimOrder(const InboxItem& item);
  // For the cloud: the retrieval time of each message that the last merge added, by path below the inbox's node.
  Json NewRetrievals() const;

 private:
  void OnCreated() override { Load(); }
  // Waiting claims go out as soon as the backend can be reached with their user's session.
  void Update() override;
  bool Merge(const std::string& uid, const Json& message, const std::string& account);
  void Send(const std::string& uid, std::function<void(ClaimOutcome)> on_decided);
  ClaimOutcome Decide(const std::string& uid, const std::string& token, ClaimOutcome verdict, const Json& message);
  bool Grant(InboxItem& item);

  InboxData data_;
  std::vector<std::string> added_;
  // Claims sent and not yet answered.
  std::vector<std::string> sending_;
  // The user whose session reached the backend at the last frame; empty while none did.
  std::string session_;
  // A claim could not be written when it was made; it is sent once a commit has written it.
  bool unwritten_ = false;
};

}  // namespace tidemates
