/*
 * Holds the known campaigns and works out, frame by frame, which of them are running. The cached
 * list is loaded when the component is created and a remote record later replaces it; both pass
 * through ParseCampaigns and so meet the same limits. Update compares each campaign's window with
 * the server's time, keeps `runningCampaigns_` and raises the started and stopped signals.
 * Campaigns are told apart by pointer and not by id, so a newly parsed one counts as new even when
 * its text is the same.
 */
#include "online/liveops/live_ops_campaign_service.h"

#include <map>

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/time/server_time.h"
#include "economy/items/game_item.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "integrations/analytics/analytics.h"
#include "online/liveops/remote_event_storage.h"

namespace tidemates {
namespace {

using LiveOps::Models::CampaignPtr;
using LiveOps::Models::LiveOpsCampaign;

constexpr std::string_view kCacheFile = "campaigns.json";
const Subfolders kCacheFolders = {"Data"};

// A tier's reward counts toward the player's standing on the shared board, so it is bounded as a grant is: each
// reward and the tier's total of each currency within a range, and a few rewards at most. The thresholds rise from 1,
// or one step of progress would reach many tiers at once.
std::string AmountFault(const LiveOpsCampaign& campaign) {
  for (const LiveOps::Models::LiveOpsGoal& goal : campaign.goals) {
    // Starts afresh for each goal. Thresholds 10, 20 pass; 10, 10 are refused, as is a first
    // threshold of 0.
    int below = 0;
    for (const LiveOps::Models::LiveOpsRewardTier& tier : goal.rewardTiers) {
      if (tier.threshold <= below) {
        return fmt::format("the thresholds of {} must rise from 1, and a tier's is {} after {}", goal.currency,
                           tier.threshold, below);
      }
      below = tier.threshold;
      if (tier.rewards.size() > kMostItemsOfAGrant) {
        return fmt::format("a tier of {} holds {} rewards, more than {}", goal.currency, tier.rewards.size(),
                           kMostItemsOfAGrant);
      }
      std::map<std::string, std::int64_t> totals;
      for (const LiveOps::Models::LiveOpsReward& reward : tier.rewards) {
        if (reward.amount < 1 || reward.amount > LiveOps::Models::kMostOfATier) {
          return fmt::format("a tier of {} grants {} {}, not a whole number from 1 to {}", goal.currency, reward.amount,
                             reward.currency, LiveOps::Models::kMostOfATier);
        }
        // Two rewards of 600 and 500 in one currency make 1100 and are refused, though each is
        // within its range; in two currencies they pass. Each amount was checked just above, so
        // the sum cannot overflow.
        if ((totals[reward.currency] += reward.amount) > LiveOps::Models::kMostOfATier) {
          return fmt::format("a tier of {} grants {} {} together, more than {}", goal.currency, totals[reward.currency],
                             reward.currency, LiveOps::Models::kMostOfATier);
        }
      }
    }
  }
  return {};
}

// A campaign with bad amounts is left out with a warning and the others are kept. A text that is
// not a list, or an entry that cannot be read, throws instead and gives up the whole list.
std::vector<CampaignPtr> ParseCampaigns(std::string_view text) {
  const Json json = ParseJson(text);
  if (!json.is_array()) codec::ThrowExpected("a list of campaigns", json);
  std::vector<CampaignPtr> campaigns;
  for (const Json& entry : json) {
    auto campaign = std::make_shared<LiveOpsCampaign>(FromJson<LiveOpsCampaign>(entry, Case::Ignore));
    if (const std::string fault = AmountFault(*campaign); !fault.empty()) {
      Log::Warning("The campaign {} is refused: {}", campaign->id, fault);
      continue;
    }
    campaigns.push_back(std::move(campaign));
  }
  return campaigns;
}

}  // namespace

REGISTER_COMPONENT(LiveOpsCampaignService);

void LiveOpsCampaignService::Describe(Schema<LiveOpsCampaignService>& schema) {
  schema.Field("remoteStorage", &LiveOpsCampaignService::remoteStorage_).Required();
  schema.Method("Clear", &LiveOpsCampaignService::Clear);
}

Ref<LiveOpsCampaignService> LiveOpsCampaignService::Service() {
  static Ref<LiveOpsCampaignService> service;
  if (!service) service = Scenes::FindFirst<LiveOpsCampaignService>();
  return service;
}

bool LiveOpsCampaignService::LoadRemoteConfig() {
  return !IsBlank(RemoteConfigJson) && ParseRemoteConfig(RemoteConfigJson);
}

bool LiveOpsCampaignService::ParseRemoteConfig(const std::string& config_json) {
  try {
    // The member is assigned only after the whole text has been parsed, so a throw leaves the old
    // campaigns in place and running. An empty list is well formed and removes them all.
    campaigns_ = ParseCampaigns(config_json);
  } catch (const DataError&) {
    Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_LIVE_OPS_CAMPAIGNS");
    return false;
  }
  // The old pointers are not in the new list, so Update would never take them out, and lookups
  // would go on finding them. No stopped signal is raised for them.
  runningCampaigns_.clear();
  Save();
  Log::Info("Fetched live ops campaigns.");
  return true;
}

CampaignPtr LiveOpsCampaignService::LookupActiveCampaignByType(std::string_view campaign_type) const {
  for (const CampaignPtr& campaign : runningCampaigns_) {
    // Update starts campaigns without looking at their ids, so those with a blank id are passed
    // over here.
    if (LiveOpsCampaign::IsValid(campaign) && campaign->type == campaign_type) return campaign;
  }
  return nullptr;
}

void LiveOpsCampaignService::Load() {
  // A cache that is missing or blank is no error; the list just stays as it is until a remote
  // record comes.
  const std::string text = App::LoadText(kCacheFile, kCacheFolders).value_or("");
  if (IsBlank(text)) return;
  try {
    campaigns_ = ParseCampaigns(text);
    if (Constants::VERBOSE()) Log::Info("Loaded Campaign cache");
  } catch (const DataError& error) {
    Log::Error("Error loading Campaign cache {}: {}", kCacheFile, error.what());
  }
}

void LiveOpsCampaignService::Save() const {
  Json list = Json::array();
  // Only campaigns that passed the checks are in the list, so refused ones do not reach the cache.
  for (const CampaignPtr& campaign : campaigns_) list.push_back(ToJson(*campaign));
  if (App::SaveText(kCacheFile, kCacheFolders, DumpJson(list)) && Constants::VERBOSE())
    Log::Info("Saved Campaign Cache");
}

void LiveOpsCampaignService::Clear() {
  // Only memory is emptied. The cache file remains, and a later Load can bring the campaigns back.
  campaigns_.clear();
  runningCampaigns_.clear();
}

void LiveOpsCampaignService::Update() {
  if (campaigns_.empty()) return;
  const EpochTimestamp now = ServerTime::NowEpoch();
  // By index: a listener may replace the list.
  for (std::size_t i = 0; i < campaigns_.size(); ++i) {
    // Copying the pointer keeps the campaign alive while its signal is raised, even if a listener
    // replaces the list. The loop then goes on at the next index of the new list, and entries it
    // has passed wait for the next frame.
    const CampaignPtr campaign = campaigns_[i];
    if (!campaign->IsOpenAt(now)) {
      // Taken out before the signal, so a listener's lookup no longer finds it. The count limits
      // the signal to campaigns that were running.
      if (std::erase(runningCampaigns_, campaign) > 0) App::signals.Raise(LiveOpsCampaignStopped{campaign});
    } else if (std::ranges::find(runningCampaigns_, campaign) == runningCampaigns_.end()) {
      // Added before the signal, so a listener can already look the campaign up by its type.
      runningCampaigns_.push_back(campaign);
      App::signals.Raise(LiveOpsCampaignStarted{campaign});
    }
  }
}

}  // namespace tidemates
