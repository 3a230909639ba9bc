#include "core/config/config.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/items/game_item.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "home/catalogue/library_data.h"
#include "integrations/analytics/analytics.h"

namespace tidemates::Config {
namespace {

constexpr int kFirstLandmarkInStory = 7;
constexpr int kDefaultShareGems = 75;

// Each is null until it has been loaded.
Json config_local;
Json config_remote;

const Json& LocalTree() {
  if (!config_local.is_null()) return config_local;
  const std::string text = App::LoadBuiltInText("Data/Config").value_or("");
  if (text.empty()) return config_local;
  Log::Info("Config:{}", text);
  config_local = TryParseJson(text).value_or(Json());
  if (config_local.is_null()) config_local = Json::object();
  if (Constants::VERBOSE()) Log::Info("--- Config local: {}", DumpJson(config_local));
  return config_local;
}

const Json& Walk(const Json& tree, std::string_view path) {
  static const Json kNothing;
  const Json* node = &tree;
  for (const std::string& name : Split(path, '/')) node = name.empty() ? &kNothing : &Member(*node, name);
  return path.empty() ? kNothing : *node;
}

std::string BookPath(std::string_view section, std::string_view book, std::string_view name) {
  return fmt::format("{}/{}/{}", section, book, name);
}

std::string ChooseDefaultBook() {
  const bool first_launch = Scenes::ActiveName() == Constants::SCENE_LAUNCH && App::Game()->GamesPlayed() <= 0 &&
                            App::Game()->FTUE_Landmark() < kFirstLandmarkInStory;
  if (!first_launch) return Constants::SEASON_DEFAULT;

  std::string book = SafeGetString("Misc/defaultBook", Constants::SEASON_DEFAULT);
  const Ref<LibraryData> library = App::Library();
  if (book.empty() || !library->Initialized() || !library->GetFileInfo() || !library->GetBook(book)) {
    return Constants::SEASON_DEFAULT;
  }
  Log::Info("--- Config DefaultBook: {}", book);
  return book;
}

}  // namespace

void UpdateConfigRemote(std::string_view json_remote) {
  if (json_remote.empty()) return;
  const std::optional<Json> record = TryParseJson(json_remote);
  config_remote = record && !record->is_null() ? *record : Json::object();
  if (!record) {
    Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_CONFIG");
  } else if (Constants::VERBOSE()) {
    Log::Info("--- Config remote: {}", DumpJson(config_remote));
  }
}

bool HasRemoteConfig() { return !config_remote.is_null(); }

const Json& GetJsonNode(std::string_view path) {
  const Json& remote = Walk(config_remote, path);
  return remote.is_null() ? Walk(LocalTree(), path) : remote;
}

std::string SafeGetString(std::string_view path, std::string_view default_value) {
  const Json& node = GetJsonNode(path);
  return node.is_string() ? node.get<std::string>() : std::string(default_value);
}

int SafeGetInt(std::string_view path, int default_value) {
  const std::int64_t number = SafeGetLong(path, default_value);
  return std::in_range<int>(number) ? static_cast<int>(number) : default_value;
}

std::int64_t SafeGetLong(std::string_view path, std::int64_t default_value) {
  const Json& node = GetJsonNode(path);
  const std::optional<std::int64_t> number = node.is_number() ? AsInteger(node) : std::nullopt;
  return number.value_or(default_value);
}

bool SafeGetBool(std::string_view path, bool default_value) {
  const Json& node = GetJsonNode(path);
  return node.is_boolean() ? node.get<bool>() : default_value;
}

bool AdsEnabled() { return SafeGetBool("Ads/enabled", true); }

// A cap of tickets is one amount of them: a larger one would hand out a ticket for every period since the origin.
int TicketsMaxAmount() {
  constexpr int kDefault = 2;
  const std::int64_t configured = SafeGetLong("Lives/maxLives", 0);
  if (configured <= 0) return kDefault;
  return ConfiguredAmount(GameItemType::lives, configured, kDefault, "The configured most tickets");
}

// At most a week, and never 0 or less: a period of nothing would refill at every frame.
int TicketsMinutesToRecover() {
  constexpr int kDefault = 120;
  constexpr std::int64_t kLongest = 7 * 24 * 60;
  const std::int64_t minutes = SafeGetLong("Lives/minutesToRecover", kDefault);
  if (minutes > 0 && minutes <= kLongest) return static_cast<int>(minutes);
  static std::int64_t told = kDefault;
  if (std::exchange(told, minutes) != minutes) {
    Log::Warning("The configured minutes to regain a ticket, {}, are refused for {}", minutes, kDefault);
  }
  return kDefault;
}
int RestartVolumeCost() {
  return ConfiguredAmount(GameItemType::lives, SafeGetLong("Misc/restartVolumeCost", 1), 1,
                          "The configured cost of a book's restart");
}
int RestartEpisodeCost() {
  return ConfiguredAmount(GameItemType::lives, SafeGetLong("Misc/restartEpisodeCost", 1), 1,
                          "The configured cost of an episode's restart");
}
int GetDailyQuestRefreshHours() { return SafeGetInt("Game/dailyRefreshHours", 24); }
int MinutesBetweenInboxFetch() { return SafeGetInt("Misc/minutesBetweenInboxFetch", 60); }
int RateUsFirstTime() { return SafeGetInt("Misc/rateUsFirstTime", 2); }
int RateUsNextTimesIncrement() { return SafeGetInt("Misc/rateUsNextTimesIncrement", 6); }
bool EpisodeBasedlocking() { return SafeGetBool("Misc/enableEpisodeBasedLocking", false); }
int GetMaxCharacterCards(std::string_view book) { return SafeGetInt(fmt::format("CharacterCards/{}", book), 9); }

std::string DefaultBook() {
  std::string book = Prefs::GetString(Constants::PREFS_DEFAULT_BOOK);
  const Ref<LibraryData> library = App::Library();
  // The launch could not open a remembered book that the catalogue lacks.
  if (book.empty() || (library && library->Initialized() && library->GetFileInfo() && !library->GetBook(book))) {
    book = ChooseDefaultBook();
    Prefs::SetString(Constants::PREFS_DEFAULT_BOOK, book);
    Prefs::Save();
  }
  return book;
}

int PremiumOptionPrice(const std::deque<std::string>& queue) {
  constexpr std::pair<std::string_view, int> kTierPrices[] = {{Constants::PREMIUM_EXPENSIVEST, 25},
                                                              {Constants::PREMIUM_EXPENSIVE_PLUS, 20},
                                                              {Constants::PREMIUM_EXPENSIVE, 29},
                                                              {Constants::PREMIUM_CHEAP, 10}};
  const std::string path = "Narrative/gemsPremiumChoice";
  const auto price = [&path](std::string_view tier, int fallback) {
    return ConfiguredAmount(GameItemType::gems, SafeGetLong(path + std::string(tier), fallback), fallback,
                            "The configured price of a paid choice");
  };
  if (queue.empty()) return price("", 10);
  for (const auto& [tier, fallback] : kTierPrices) {
    if (queue.front() == tier) return price(tier, fallback);
  }
  return price("", 17);
}

bool SceneStruckEnabledState() { return SafeGetBool("Narrative/sceneStruckEnabled", true); }
int S1_EvictedEpisode() { return SafeGetInt("Misc/s1_evictedEpisode", 12); }
int S1_EvictionInfoStep(std::string_view book) {
  return SafeGetInt(fmt::format("Misc/s1_evictionInfoStep/{}", book), 26);
}

bool GetFreeOutfitEpisodeList(std::string_view book, int episode) {
  const auto episodes =
      TryParseRecord<std::vector<int>>(SafeGetString(BookPath("FreeOutFit", book, "episodesList"), "[2]"));
  return episodes && std::ranges::count(*episodes, episode) > 0;
}

bool IsOptionListedInOutFitPopUpTrigger(std::string_view book, std::string_view option_id) {
  return Contains(SafeGetString(BookPath("FreeOutFit", book, "OutFitPopUpTrigger"), "S0102_SC203_C203"), option_id);
}

bool IsOptionListedInOutFitPopUpRetryTrigger(std::string_view book, std::string_view option_id) {
  return Contains(SafeGetString(BookPath("FreeOutFit", book, "OutFitPopUpRetryTrigger"), "S0102_SC203_C204"),
                  option_id);
}

int ETmeterinfoEpisode(std::string_view book) { return SafeGetInt(BookPath("ETMeter", book, "etMeterInfoEpisode"), 1); }

int ETmeterinfoEpisodePoint(std::string_view book) {
  return SafeGetInt(BookPath("ETMeter", book, "etMeterInfoEpisodePoint"), 1);
}

int ResetPopupTriggerEpisode(std::string_view book) {
  return SafeGetInt(BookPath("ETMeter", book, "resetPopupTriggerEpisode"), 2);
}

bool IsResetPopupTriggerScene(std::string_view scene_name, std::string_view book) {
  return SafeGetString(BookPath("ETMeter", book, "resetPopupTriggerScene"), "S1_BATHROOM") == scene_name;
}

int ShareAppLevelAppear() { return SafeGetInt("Misc/shareapplevelappear", 23); }
std::string GetShareAppLink() { return SafeGetString("Misc/shareAppLink", "https://tidemates.example.com/play"); }

std::vector<GameItem> GetShareAppReward() {
  auto items = TryParseRecord<std::optional<std::vector<GameItem>>>(SafeGetString("Misc/shareAppRewardJSON", ""));
  if (items && *items && KeepGrantable(**items, "The configured share reward")) return **items;
  return {GameItem(GameItemType::gems, kDefaultShareGems)};
}

int GetGameUpdateGems() {
  constexpr int kDefault = 250;
  const std::int64_t gems = SafeGetLong("Misc/gameUpdateRewardGems", kDefault);
  if (IsGrantable(GameItem(GameItemType::gems, std::in_range<int>(gems) ? static_cast<int>(gems) : -1),
                  "The configured reward of an update")) {
    return static_cast<int>(gems);
  }
  return kDefault;
}
std::vector<GameItem> GetGameUpdateGemsAsReward() { return {GameItem(GameItemType::gems, GetGameUpdateGems())}; }

}  // namespace tidemates::Config
