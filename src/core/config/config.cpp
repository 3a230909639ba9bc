/*
 * Looks settings up in two JSON trees, the remote one before the built-in one, and turns each into
 * a usable value. The typed getters all go through `GetJsonNode`; the named settings build on them
 * and add a range check, an amount check or a plain default. The built-in tree is loaded on first
 * need, while the remote one stays null until `UpdateConfigRemote` receives a text. The default
 * book is the exception to plain lookup, as it is chosen once and then kept in the preferences.
 */
#include "core/config/config.h"

#include <algorithm>
#include <set>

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
  // The tree stays null here, so a file that could not be read is tried again at the next lookup.
  if (text.empty()) return config_local;
  Log::Info("Config:{}", text);
  config_local = TryParseJson(text).value_or(Json());
  // An empty object marks an unparsable file as loaded; left null, it would be read, logged and
  // parsed again at each lookup that reaches this tree.
  if (config_local.is_null()) config_local = Json::object();
  if (Constants::VERBOSE()) Log::Info("--- Config local: {}", DumpJson(config_local));
  return config_local;
}

const Json& Walk(const Json& tree, std::string_view path) {
  // Static, because callers receive a reference to it that must outlive this call.
  static const Json kNothing;
  const Json* node = &tree;
  // An empty name, as in "ETMeter//etMeterInfoEpisode" when the book is empty, moves to the null
  // node instead of looking up an empty key.
  for (const std::string& name : Split(path, '/')) node = name.empty() ? &kNothing : &Member(*node, name);
  return path.empty() ? kNothing : *node;
}

// The configured whole numbers that no kind's range covers, each with the range in which it makes sense and its
// default. A number out of its range gives the default, with a warning; one of another type gives it silently.
struct Tunable {
  std::string_view path;  // "{}" stands for the book
  Bounds bounds;
};

constexpr std::int64_t kWeekInMinutes = 7 * 24 * 60;
constexpr std::int64_t kMostEpisodes = 9'999;

constexpr Tunable kTunables[] = {
    // Never 0: a period of nothing would refill at every frame.
    {"Lives/minutesToRecover", {.low = 1, .high = kWeekInMinutes, .fallback = 120}},
    // Never 0: a new set would be due as soon as the last is collected, and pay again.
    {"Game/dailyRefreshHours", {.low = 1, .high = 7 * 24, .fallback = 24}},
    {"Misc/minutesBetweenInboxFetch", {.low = 0, .high = kWeekInMinutes, .fallback = 60}},
    {"Misc/rateUsFirstTime", {.low = 0, .high = kMostEpisodes, .fallback = 2}},
    {"Misc/rateUsNextTimesIncrement", {.low = 0, .high = kMostEpisodes, .fallback = 6}},
    {"CharacterCards/{}", {.low = 0, .high = 1'000, .fallback = 9}},
    {"Misc/s1_evictedEpisode", {.low = 0, .high = kMostEpisodes, .fallback = 12}},
    {"Misc/s1_evictionInfoStep/{}", {.low = 0, .high = 100'000, .fallback = 26}},
    {"ETMeter/{}/etMeterInfoEpisode", {.low = 0, .high = kMostEpisodes, .fallback = 1}},
    {"ETMeter/{}/etMeterInfoEpisodePoint", {.low = 0, .high = 1'000, .fallback = 1}},
    {"ETMeter/{}/resetPopupTriggerEpisode", {.low = 0, .high = kMostEpisodes, .fallback = 2}},
    {"Misc/shareapplevelappear", {.low = 0, .high = 100'000, .fallback = 23}},
};

// The place of `path` in the table; a path that it lacks does not compile.
consteval std::size_t At(std::string_view path) {
  for (std::size_t at = 0; at < std::size(kTunables); ++at) {
    if (kTunables[at].path == path) return at;
  }
  // Reaching a throw during constant evaluation is a compile error, which is how a mistyped path
  // is caught at build time.
  throw "a configured number that the table lacks";
}

// `book` matters only for paths with "{}". For example, `GetMaxCharacterCards("7")` reads
// "CharacterCards/7"; a configured 1500 exceeds the high bound of 1000, so the result is 9, with a
// warning.
int Tuned(std::size_t at, std::string_view book = {}) {
  const Tunable& tunable = kTunables[at];
  const bool of_a_book = tunable.path.find("{}") != std::string_view::npos;
  const std::string path = of_a_book ? fmt::format(fmt::runtime(tunable.path), book) : std::string(tunable.path);
  // Read as 64 bits so that a number too large for an int still reaches the range check and its
  // warning; `SafeGetInt` would swap in the default silently. A missing value gives the fallback,
  // which lies within its own bounds in each row and so raises no warning.
  const std::int64_t value = SafeGetLong(path, tunable.bounds.fallback);
  // The cast loses nothing because every bound in the table fits an int; a new row must keep to
  // that.
  return static_cast<int>(InBounds(value, tunable.bounds, fmt::format("The configured {}", path)));
}

std::string BookPath(std::string_view section, std::string_view book, std::string_view name) {
  return fmt::format("{}/{}/{}", section, book, name);
}

std::string ChooseDefaultBook() {
  // All three must hold: the launch scene is active, no game has been played, and the landmark is
  // below 7. In any other case the configured book is not even looked at.
  const bool first_launch = Scenes::ActiveName() == Constants::SCENE_LAUNCH && App::Game()->GamesPlayed() <= 0 &&
                            App::Game()->FTUE_Landmark() < kFirstLandmarkInStory;
  if (!first_launch) return Constants::SEASON_DEFAULT;

  std::string book = SafeGetString("Misc/defaultBook", Constants::SEASON_DEFAULT);
  const Ref<LibraryData> library = App::Library();
  // The configured book is accepted only once the catalogue is ready and lists it, so a mistyped
  // name cannot become the remembered default.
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
  // The new record replaces the old one whole, with no merging. Malformed text and a JSON null
  // both become an empty object, so lookups fall through to the built-in tree.
  config_remote = record && !record->is_null() ? *record : Json::object();
  if (!record) {
    Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_CONFIG");
  } else if (Constants::VERBOSE()) {
    Log::Info("--- Config remote: {}", DumpJson(config_remote));
  }
}

// Also true after a malformed record, since that is stored as an empty object; only null means
// that no text has arrived.
bool HasRemoteConfig() { return !config_remote.is_null(); }

std::int64_t InBounds(std::int64_t value, const Bounds& bounds, std::string_view what) {
  // Both ends are included.
  if (value >= bounds.low && value <= bounds.high) return value;
  // Configurations are read at every frame; each refusal is told once.
  static std::set<std::string, std::less<>> told;
  std::string warning = fmt::format("{} is {}, which is refused for {}: it must be a whole number from {} to {}", what,
                                    value, bounds.fallback, bounds.low, bounds.high);
  // The whole text is the key, so a different bad value for the same setting is reported once
  // more.
  if (told.insert(warning).second) Log::Warning("{}", warning);
  return bounds.fallback;
}

const Json& GetJsonNode(std::string_view path) {
  // The choice is made per path. A remote {"Lives": {"maxLives": 5}} still leaves
  // "Lives/minutesToRecover" to the built-in tree, but a lookup of "Lives" itself returns the
  // remote object alone, without the built-in members.
  const Json& remote = Walk(config_remote, path);
  return remote.is_null() ? Walk(LocalTree(), path) : remote;
}

std::string SafeGetString(std::string_view path, std::string_view default_value) {
  const Json& node = GetJsonNode(path);
  return node.is_string() ? node.get<std::string>() : std::string(default_value);
}

int SafeGetInt(std::string_view path, int default_value) {
  const std::int64_t number = SafeGetLong(path, default_value);
  // A number beyond the int range, such as 3000000000, gives the default instead of being cut down
  // to 32 bits.
  return std::in_range<int>(number) ? static_cast<int>(number) : default_value;
}

std::int64_t SafeGetLong(std::string_view path, std::int64_t default_value) {
  const Json& node = GetJsonNode(path);
  // A number written as text, such as "5", is not converted and gives the default.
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
  // A missing setting reads as 0, so it takes the same path as a zero or negative one and gives 2
  // without reaching `ConfiguredAmount`.
  if (configured <= 0) return kDefault;
  return ConfiguredAmount(GameItemType::lives, configured, kDefault, "The configured most tickets");
}

int TicketsMinutesToRecover() { return Tuned(At("Lives/minutesToRecover")); }
int RestartVolumeCost() {
  // The 1 is given twice: first for a setting that is missing or of another type, then as the
  // fallback handed to `ConfiguredAmount`.
  return ConfiguredAmount(GameItemType::lives, SafeGetLong("Misc/restartVolumeCost", 1), 1,
                          "The configured cost of a book's restart");
}
int RestartEpisodeCost() {
  return ConfiguredAmount(GameItemType::lives, SafeGetLong("Misc/restartEpisodeCost", 1), 1,
                          "The configured cost of an episode's restart");
}
int GetDailyQuestRefreshHours() { return Tuned(At("Game/dailyRefreshHours")); }
int MinutesBetweenInboxFetch() { return Tuned(At("Misc/minutesBetweenInboxFetch")); }
int RateUsFirstTime() { return Tuned(At("Misc/rateUsFirstTime")); }
int RateUsNextTimesIncrement() { return Tuned(At("Misc/rateUsNextTimesIncrement")); }
bool EpisodeBasedlocking() { return SafeGetBool("Misc/enableEpisodeBasedLocking", false); }
int GetMaxCharacterCards(std::string_view book) { return Tuned(At("CharacterCards/{}"), book); }

std::string DefaultBook() {
  std::string book = Prefs::GetString(Constants::PREFS_DEFAULT_BOOK);
  // A remembered book is doubted only when the catalogue is ready; before that, its absence there
  // would prove nothing.
  const Ref<LibraryData> library = App::Library();
  // The launch could not open a remembered book that the catalogue lacks.
  if (book.empty() || (library && library->Initialized() && library->GetFileInfo() && !library->GetBook(book))) {
    book = ChooseDefaultBook();
    // The plain season default is stored as well, so a configured default that arrives later does
    // not replace it while the catalogue still lists it.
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
  // The tier is appended to the path directly, with no slash, so each tier has its own key beside
  // the bare "gemsPremiumChoice".
  const auto price = [&path](std::string_view tier, int fallback) {
    return ConfiguredAmount(GameItemType::gems, SafeGetLong(path + std::string(tier), fallback), fallback,
                            "The configured price of a paid choice");
  };
  // An empty queue and an unknown tier read the same bare key; they differ only in the fallback,
  // 10 here and 17 at the end.
  if (queue.empty()) return price("", 10);
  for (const auto& [tier, fallback] : kTierPrices) {
    if (queue.front() == tier) return price(tier, fallback);
  }
  return price("", 17);
}

bool SceneStruckEnabledState() { return SafeGetBool("Narrative/sceneStruckEnabled", true); }
int S1_EvictedEpisode() { return Tuned(At("Misc/s1_evictedEpisode")); }
int S1_EvictionInfoStep(std::string_view book) { return Tuned(At("Misc/s1_evictionInfoStep/{}"), book); }

bool GetFreeOutfitEpisodeList(std::string_view book, int episode) {
  // The list is JSON held inside a string, such as "[2,5]", and is parsed a second time here. A
  // real array in the configuration is not a string, so it gives the default, which is episode 2
  // alone.
  const auto episodes =
      TryParseRecord<std::vector<int>>(SafeGetString(BookPath("FreeOutFit", book, "episodesList"), "[2]"));
  // A text that does not parse as a list of whole numbers means that no episode is free.
  return episodes && std::ranges::count(*episodes, episode) > 0;
}

bool IsOptionListedInOutFitPopUpTrigger(std::string_view book, std::string_view option_id) {
  // Unlike the episode list, this setting is passed to `Contains` as plain text, without being
  // parsed.
  return Contains(SafeGetString(BookPath("FreeOutFit", book, "OutFitPopUpTrigger"), "S0102_SC203_C203"), option_id);
}

bool IsOptionListedInOutFitPopUpRetryTrigger(std::string_view book, std::string_view option_id) {
  return Contains(SafeGetString(BookPath("FreeOutFit", book, "OutFitPopUpRetryTrigger"), "S0102_SC203_C204"),
                  option_id);
}

int ETmeterinfoEpisode(std::string_view book) { return Tuned(At("ETMeter/{}/etMeterInfoEpisode"), book); }
int ETmeterinfoEpisodePoint(std::string_view book) { return Tuned(At("ETMeter/{}/etMeterInfoEpisodePoint"), book); }
int ResetPopupTriggerEpisode(std::string_view book) { return Tuned(At("ETMeter/{}/resetPopupTriggerEpisode"), book); }

bool IsResetPopupTriggerScene(std::string_view scene_name, std::string_view book) {
  // The setting names one scene per book, compared exactly and with regard to case.
  return SafeGetString(BookPath("ETMeter", book, "resetPopupTriggerScene"), "S1_BATHROOM") == scene_name;
}

int ShareAppLevelAppear() { return Tuned(At("Misc/shareapplevelappear")); }
std::string GetShareAppLink() { return SafeGetString("Misc/shareAppLink", "https://tidemates.example.com/play"); }

std::vector<GameItem> GetShareAppReward() {
  auto items = TryParseRecord<std::optional<std::vector<GameItem>>>(SafeGetString("Misc/shareAppRewardJSON", ""));
  // The list is used only if it parsed, is present and `KeepGrantable` accepts it; otherwise the
  // reward is 75 gems.
  if (items && *items && KeepGrantable(**items, "The configured share reward")) return **items;
  return {GameItem(GameItemType::gems, kDefaultShareGems)};
}

int GetGameUpdateGems() {
  constexpr int kDefault = 250;
  const std::int64_t gems = SafeGetLong("Misc/gameUpdateRewardGems", kDefault);
  // A number that does not fit an int is checked as -1, because a plain cast could wrap it into a
  // believable amount: 4294967546 would become 250. The cast in the return relies on `IsGrantable`
  // refusing that -1.
  if (IsGrantable(GameItem(GameItemType::gems, std::in_range<int>(gems) ? static_cast<int>(gems) : -1),
                  "The configured reward of an update")) {
    return static_cast<int>(gems);
  }
  return kDefault;
}
std::vector<GameItem> GetGameUpdateGemsAsReward() { return {GameItem(GameItemType::gems, GetGameUpdateGems())}; }

}  // namespace tidemates::Config
