/*
 * Derives each quest's state from two saved numbers, its running total and its count of claimed
 * tiers. Definitions load on the first query that needs them, and quests with unsound goals or
 * rewards are dropped at that point. OnEventAdd adds to a global total and DoClaim records a
 * claim; both learn the current tier from GetStatusWithValue, which walks the chain of tiers.
 * Reading the daily group can also write: GetDailyList swaps the two daily sets when a refresh is
 * due, and GetGroupStatusList starts the countdown to that refresh.
 */
#include "economy/quests/quest.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/util/util.h"
#include "economy/quests/popup_quest.h"
#include "engine/base/format.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

namespace {

// Drops the tier's rewards that are not grantable, and marks the tier when that leaves none of what it offered.
void KeepTierRewards(Quest::QuestItem& tier, std::string_view source) {
  // Noted before the filter runs, so that a tier that offered nothing in the first place is not
  // marked as refused.
  const bool offered = !tier.rewards.empty();
  KeepGrantable(tier.rewards, source);
  tier.rewardsRefused = offered && tier.rewards.empty();
}

}  // namespace

// Stands ahead of the Describe functions because a specialization must be declared before the
// first use that would instantiate the general template. It covers just the tiers held by pointer,
// those under `next`; a first tier is held by value and gets the same check in KeepSoundQuests.
template <>
struct Codec<std::shared_ptr<const Quest::QuestItem>> {
  static void Read(const Json& json, std::shared_ptr<const Quest::QuestItem>& tier, const ReadContext& context) {
    Quest::QuestItem read;
    ReadValue(json, read, context);
    KeepTierRewards(read, "A quest's tier");
    tier = std::make_shared<const Quest::QuestItem>(std::move(read));
  }
};

namespace {

constexpr std::int64_t kSecondsPerHour = 3600;

// The later tiers are checked as they are read. A quest whose goals do not rise from tier to tier, or fall below
// `lowest`, would hand out tiers that nothing was done for, and one with a tier whose rewards were all refused would
// offer a Collect that grants nothing: it is refused whole. Nothing counts toward a daily quest, which is collected as
// it comes, at a goal of 0.
void KeepSoundQuests(Quest::QuestSet& quests, int lowest) {
  std::vector<std::string> refused;
  for (auto& [category, first] : quests) {
    KeepTierRewards(first, fmt::format("The quest {}", category));
    // One less than the lowest goal allowed, so the first tier passes the same test as the rest.
    // With `lowest` 1, goals of 5, 10 and 10 are compared with 0, 5 and 10, and the third fails.
    // With `lowest` 0, a first goal of 0 is compared with -1 and passes.
    int below = lowest - 1;
    for (const Quest::QuestItem* tier = &first; tier; tier = tier->next.get()) {
      if (tier->rewardsRefused) {
        Log::Warning("The quest {} is refused: a tier's rewards, at the goal {}, were all refused", category,
                     tier->require);
        refused.push_back(category);
        break;
      }
      if (tier->require <= below) {
        Log::Warning("The quest {} is refused: its goals must rise from {} on, and a tier's is {} after {}", category,
                     lowest, tier->require, below);
        refused.push_back(category);
        break;
      }
      below = tier->require;
    }
  }
  // Erased after the walk, since erasing inside the loop would disturb the iteration over the same
  // map.
  for (const std::string& category : refused) quests.erase(category);
}

// A key that names no category is logged behind `warning`.
std::vector<QuestCategory> CategoriesOf(const Quest::QuestSet& quests, std::string_view warning) {
  std::vector<QuestCategory> categories;
  for (const auto& [name, first] : quests) {
    if (const auto category = ParseEnum<QuestCategory>(name)) {
      categories.push_back(*category);
    } else {
      Log::Warning("{}{}", warning, name);
    }
  }
  return categories;
}

// Alternates between the two sets; an empty key, as before the first set, gives "daily0". Progress
// is reset for every category and not just those of the new set, because both sets keep their
// counters under the same daily group and an old total would otherwise count toward the new goals.
void StartNextDailySet(DailyQuestGroup& set) {
  const Ref<Game> game = App::Game();
  set.Set(set.key == "daily0" ? "daily1" : "daily0", 0);
  Log::Info("<color=yellow>Reset new Daily Group </color>: {}", set.key);
  game->SetDailyQuestGroup(set);
  for (const auto category : EnumValues<QuestCategory>()) game->ResetQuestProgress(QuestGroup::daily, category);
  game->Save(/*force=*/true);
}

// Writes the time into the caller's `set` as well as the saved game, so a status being built
// carries the new countdown. A refresh period of 24 hours puts the unlock 86400 seconds from now.
void StartDailyCountdown(DailyQuestGroup& set) {
  set.unlockTS = NetworkTime::NowTS() + Config::GetDailyQuestRefreshHours() * kSecondsPerHour;
  App::Game()->SetDailyQuestGroup(set);
  App::Game()->Save();
}

// The event is dropped when there is no runner.
void TellRunner(const CoreEvent& event) {
  if (const Ref<Runner> runner = App::GetRunner()) runner->OnEvent(event);
}

}  // namespace

REGISTER_COMPONENT(Quest);

// An empty key means that no set has been chosen yet. An unlock time of 0 means that no countdown
// is running, so the set stays in place until its quests are done. The comparison is strict: an
// unlock time of 1000 makes the refresh due from 1001 on.
bool DailyQuestGroup::needRefresh() const { return key.empty() || (unlockTS > 0 && unlockTS < NetworkTime::NowTS()); }

void Quest::QuestItem::Describe(Schema<QuestItem>& schema) {
  schema.Field("info", &QuestItem::info);
  schema.Field("order", &QuestItem::order);
  schema.Field("key", &QuestItem::key);
  schema.Field("icon", &QuestItem::icon);
  schema.Field("require", &QuestItem::require);
  schema.Field("label", &QuestItem::label);
  schema.Field("hidden", &QuestItem::hidden);
  schema.Field("rewards", &QuestItem::rewards);
  schema.Field("next", &QuestItem::next);
  schema.Field("seasons", &QuestItem::seasons);
}

void Quest::QuestData::Describe(Schema<QuestData>& schema) {
  schema.Field("version", &QuestData::version);
  schema.Field("tag", &QuestData::tag);
  schema.Field("daily", &QuestData::daily);
  schema.Field("quest", &QuestData::quest);
}

void Quest::QuestStatusInfo::Describe(Schema<QuestStatusInfo>& schema) {
  schema.Field("group", &QuestStatusInfo::group);
  schema.Field("category", &QuestStatusInfo::category);
  schema.Field("strCategory", &QuestStatusInfo::strCategory);
  schema.Field("icon", &QuestStatusInfo::icon);
  schema.Field("strGroup", &QuestStatusInfo::strGroup);
  schema.Field("tier", &QuestStatusInfo::tier);
  schema.Field("value", &QuestStatusInfo::value);
  schema.Field("label", &QuestStatusInfo::label);
  schema.Field("hidden", &QuestStatusInfo::hidden);
  schema.Field("require", &QuestStatusInfo::require);
  schema.Field("text", &QuestStatusInfo::text);
  schema.Field("rewards", &QuestStatusInfo::rewards);
  schema.Field("order", &QuestStatusInfo::order);
}

// A numbered quest has a complete text for each label: base "quest_episodes" with label 3 looks up
// "quest_episodes3", and GetBody looks up "quest_episodes3_info". Without a label, one text serves
// all tiers and takes the goal and the tier as arguments.
std::string Quest::QuestStatusInfo::GetTitle() const {
  if (label != 0) return Format(App::T(text + std::to_string(label)));
  return Format(App::T(text), Core::Util::NumberToString(require), Core::Util::NumberToRoman(tier));
}

std::string Quest::QuestStatusInfo::GetBody() const {
  return Format(App::T(text + (label != 0 ? std::to_string(label) : "") + "_info"));
}

std::string Quest::QuestStatusInfo::ToString() const { return App::ToJson(*this); }

void Quest::GroupStatus::Describe(Schema<GroupStatus>& schema) {
  schema.Field("dailyGroup", &GroupStatus::dailyGroup);
  schema.Field("list", &GroupStatus::list);
  schema.Field("numCollected", &GroupStatus::numCollected);
  schema.Field("numInProgress", &GroupStatus::numInProgress);
  schema.Field("numClaimable", &GroupStatus::numClaimable);
}

std::string Quest::GroupStatus::ToString() const { return App::ToJson(*this); }

// An unreadable file leaves the definitions already held as they are, while one that does not
// parse, or has no global quests, clears them. The rest of the class relies on this: once `data_`
// is held, `data_->quest` is dereferenced without a check.
bool Quest::LoadDefinition() {
  const std::string text = ResourcesEx::LoadText("Data/Quests/quests").value_or("");
  if (text.empty()) {
    Log::Error("Unable to load QUESTS json");
    return false;
  }
  Log::Info("Quest json: {}", text);
  data_ = TryParseRecord<QuestData>(text);
  if (!data_ || !data_->quest) {
    data_.reset();
    Log::Error("Invalid Quest Definition!\n{}", text);
    return false;
  }
  Log::Info("<color=cyan>QUESTS</color> Version {} / Tag {} / Quests count {}", data_->version, data_->tag,
            data_->quest->size());
  KeepSoundQuests(*data_->quest, 1);
  // Daily goals may start at 0, global ones at 1.
  for (auto& [group, set] : data_->daily) KeepSoundQuests(set, 0);
  return true;
}

Quest::Category Quest::GetCategoryFromString(std::string_view text) {
  const auto category = ParseEnum<Category>(text);
  if (!category) Log::Info("Quest category not found");
  return category.value_or(Category::none);
}

bool Quest::OnEventAdd(std::string_view category, int quantity) {
  if (const auto parsed = ParseEnum<Category>(category)) return OnEventAdd(*parsed, quantity);
  Log::Warning("Unknown Quest Event Category:\n>{}", category);
  return false;
}

bool Quest::OnEventAdd(Category category, int quantity) {
  const std::string name = EnumName(category);
  const bool valid = category != Category::none && quantity != 0;
  Log::Info("{}OnEventAdd params, category: {}, quantity: {}", valid ? "" : "Invalid ", name, quantity);
  if (!valid) return true;

  // This call also loads the definitions if needed. GetQuestItem does not load them, so its result
  // below can be dereferenced only because a status was found first.
  const auto before = GetCurrentStatus(Group::global, category);
  if (!before) {
    Log::Warning("{}Unknown Event <color=cyan>global</color> Add {} Value = {}", logHeader, name, quantity);
    return true;
  }
  const std::vector<std::string>& books = GetQuestItem(Group::global, category)->seasons;
  if (!books.empty() && std::ranges::find(books, App::Book()) == books.end()) return true;
  if (before->IsCollected()) return true;

  const int from = before->value;
  const int to = from + quantity;
  // Taken from the status before the addition. At a goal of 10, adding 3 to 8 saves 11 and shows
  // the toast; adding 1 more saves 12 without a toast or an event, because the tier already waits
  // to be claimed. The surplus is kept, so after the claim a next goal of 20 starts at 12.
  const bool overflow = before->IsClaimable();
  App::Game()->SaveQuestProgress(Group::global, category, to);
  if (!overflow) TellRunner({"questProgress_global", name});
  if (Constants::VERBOSE()) {
    Log::Info("{} <color=cyan>global</color> Add {} Value = {} + {} = {}\nPreStatus:{}\nPostStatus:{}",
              overflow ? "Event Overflow" : "Event", name, from, quantity, to, before->ToString(),
              GetStatusWithValue(Group::global, category, to).value().ToString());
  }
  if (!overflow) PopUpQuest::Show(from, to, *before);
  return true;
}

const Quest::QuestItem* Quest::GetQuestItem(Group group, Category category) const {
  if (group == Group::global) return data_ ? FindFirstTier(group, EnumName(category)) : nullptr;
  Log::Warning("{}GetQuestItem knows only the global quests", logHeader);
  return nullptr;
}

// The caller must make sure that `data_` is held. For the daily group, the search covers just the
// set whose key is saved as the current one.
const Quest::QuestItem* Quest::FindFirstTier(Group group, const std::string& category) const {
  if (group == Group::global) return data_->quest->Find(category);
  if (const QuestSet* set = data_->daily.Find(App::Game()->GetDailyQuestGroup().key)) return set->Find(category);
  Log::Warning("{}Unable to find <color=cyan>Daily</color> Category: {}", logHeader, category);
  return nullptr;
}

// The try block spans the whole body, so an exception while the status is built is logged and
// becomes an empty result, which the callers treat as a quest that does not exist.
std::optional<Quest::QuestStatusInfo> Quest::GetStatusWithValue(Group group, Category category, int value) try {
  const std::string name = EnumName(category);
  const QuestItem* item = EnsureLoaded() ? FindFirstTier(group, name) : nullptr;
  if (item == nullptr) return std::nullopt;

  const int claimed = App::Game()->GetQuestCategoryClaimed(group, category);
  int tier = 0;
  bool collected = false;
  // Steps past a tier only if it is both claimed and reached by `value`. With goals 10, 20 and 30,
  // one claim and a value of 15, it stops at tier 1 with 15 of 20. With three claims and a value
  // of 30, it passes the last tier, finds no `next`, and marks the quest collected; `item` stays
  // on that last tier, so its icon and texts still fill the status.
  for (; tier < claimed && value >= item->require; ++tier) {
    collected = !item->next;
    if (collected) break;
    item = item->next.get();
  }
  return QuestStatusInfo{.group = group,
                         .category = category,
                         .strCategory = name,
                         .icon = item->icon,
                         .strGroup = EnumName(group),
                         .tier = collected ? -1 : tier,
                         .value = collected ? 0 : value,
                         .label = item->label,
                         .hidden = item->hidden,
                         .require = item->require,
                         .text = item->key.value_or("quest_" + name),
                         .rewards = item->rewards,
                         .order = item->order};
} catch (const std::exception& error) {
  Log::Error("{}Error Group:{}, Category:{}, Value:{}", logHeader, EnumName(group), EnumName(category), value);
  Log::Error("{}Error Info: {}", logHeader, error.what());
  return std::nullopt;
}

std::optional<Quest::QuestStatusInfo> Quest::GetCurrentStatus(Group group, Category category) {
  return GetStatusWithValue(group, category, App::Game()->GetQuestProgress(group, category));
}

// Claims a single tier per call: with goals 10 and 20 and a value of 25, it takes two calls to
// claim both. The status is a copy made before the claim is saved, so it still holds the claimed
// tier's rewards for the caller to grant.
std::optional<Quest::QuestStatusInfo> Quest::DoClaim(Group group, Category category) {
  auto status = GetCurrentStatus(group, category);
  if (!status) return std::nullopt;
  const std::string text = status->ToString();
  if (status->IsCollected()) {
    Log::Info("<color=yellow>End Of Quest Category reached </color>{}", text);
    return std::nullopt;
  }
  if (!status->IsClaimable()) {
    Log::Info("<color=yellow>No claimable.</color> STATUS: {}", text);
    return std::nullopt;
  }

  Log::Info("<color=lime>Claim </color>{}", text);
  App::Game()->SaveQuestClaim(group, category);
  // Each daily claim counts toward the global `catchemall` quest. A claim of the daily quest of
  // that same category is left out, so it does not count itself.
  if (group == Group::daily && category != Category::catchemall) OnEventAdd(Category::catchemall, 1);
  TellRunner({"questClaim", text});
  // After the last daily quest, this starts the countdown.
  GetGroupStatusList(group);
  App::Game()->Save();
  return status;
}

Quest::GroupStatus Quest::GetGroupStatusList(Group group) {
  GroupStatus all;
  // GetDailyList fills `all.dailyGroup` as it runs, which the countdown check below depends on.
  for (const Category category : group == Group::daily ? GetDailyList(all.dailyGroup) : GetGlobalList()) {
    auto status = GetCurrentStatus(group, category);
    if (!status) continue;
    // A claimable quest still counts as in progress, so the countdown waits until it is claimed.
    ++(status->IsCollected() ? all.numCollected : all.numInProgress);
    if (status->IsClaimable()) ++all.numClaimable;
    all.list.push_back(std::move(*status));
  }
  // The test for 0 keeps later calls from pushing a running countdown further back.
  if (group == Group::daily && all.numInProgress == 0 && all.dailyGroup.unlockTS == 0) {
    StartDailyCountdown(all.dailyGroup);
  }
  // The sort is not stable, so quests that share an `order` may come out in any sequence.
  std::ranges::sort(all.list, {}, &QuestStatusInfo::order);
  return all;
}

std::vector<Quest::Category> Quest::GetGlobalList() {
  if (!EnsureLoaded()) return {};
  return CategoriesOf(*data_->quest, "Invalid Quest Key Category:\n");
}

std::vector<Quest::Category> Quest::GetDailyList(DailyGroup& daily_group) {
  daily_group = App::Game()->GetDailyQuestGroup();
  // The refresh comes before the lookup, so that the list is taken from the new set.
  if (daily_group.needRefresh()) StartNextDailySet(daily_group);
  const QuestSet* set = EnsureLoaded() ? data_->daily.Find(daily_group.key) : nullptr;
  if (set == nullptr) return {};
  return CategoriesOf(*set, "Unknown category: ");
}

}  // namespace tidemates
