// The game's named values.
#pragma once

#include <string>

namespace tidemates::Constants {

// Books.
inline constexpr char SEASON_DEFAULT[] = "highward_1";
// The same key as SEASON_DEFAULT, written out separately, so changing the default leaves this one
// alone.
inline constexpr char SEASON_1[] = "highward_1";
// With 1 appended it gives "highward_1", the value of SEASON_1.
inline constexpr char SEASON_TEMPLATE[] = "highward_";  // a season number completes it to a book key

// Scenes and templates.
inline constexpr char SCENE_LAUNCH[] = "1_Launch";
inline constexpr char SCENE_LIBRARY[] = "2_MyLibrary";
// The digit that opens a scene's name is not its build index: "2_MyLibrary" has index 1.
inline constexpr int SCENE_MY_LIBRARY_BUILD_INDEX = 1;
inline constexpr char SCENE_NARRATIVE[] = "6_Narrative";
inline constexpr char CLOSET_PREFAB[] = "Closet";
inline constexpr char CREATION_PREFAB[] = "CharacterCreation";

// Versions.
inline constexpr char RUNTIME_VERSION[] = "4";  // of the story autosave format
inline constexpr int TC_VERSION = 1;            // of the legal terms

// The divisor in App::GetDayFromGameLevel and GetDayLevelFromGameLevel, whose episode numbers
// start at 1. Episode 20 gives volume 19 / 20 + 1 = 1 and place 20; episode 21 gives volume 2 and
// place 1.
inline constexpr int MAX_LEVELS_BY_DAY = 20;  // episodes in a volume, as story variables count them
inline constexpr int DEFAULT_GEMS = 20;
// 24 * 60 * 60, one day.
inline constexpr int DAILYPRIZE_TIME = 86400;  // seconds

// Content.
inline constexpr char ASSETSBUNDLES_PREFIX[] = "ASSETS_V";
// Kept as text. App::getVersionString prints it after "ab", so a change here shows in the version
// string.
inline constexpr char ASSETSBUNDLES_ROOT[] = "912";
// Ends in a slash, so a file name can follow directly.
inline constexpr char PATH_QUEST_ICONS[] = "icons/quests/";

// Reserved cast names.
inline constexpr char TIDEMATE_OUT[] = "OUT";
inline constexpr char TIDEMATE_SINGLE[] = "NONE";
inline constexpr char TIDEMATE_PLAYER[] = "PLAYER";

// Story scenes.
inline constexpr char DIARY_ROOM[] = "diary_room";
// Begins with the whole of DIARY_ROOM, so a prefix test for the room also matches the group;
// compare complete names.
inline constexpr char DIARY_ROOM_GROUP[] = "diary_room_group";
inline constexpr char TV_POSTFIX[] = "_tv";
// Has no underscore, unlike TV_POSTFIX, so the two cannot stand in for each other.
inline constexpr char TIDEMATE_TV_POSTFIX[] = "tv";

// Price tiers of premium choices.
inline constexpr char PREMIUM_EXPENSIVEST[] = "A";
// The letters run from dearest to cheapest, so sorting them as text puts the dearest first. These
// are char arrays: compare them through std::string_view, because == on the bare arrays compares
// addresses.
inline constexpr char PREMIUM_EXPENSIVE_PLUS[] = "B";
inline constexpr char PREMIUM_EXPENSIVE[] = "C";
inline constexpr char PREMIUM_DEFAULT[] = "D";
inline constexpr char PREMIUM_CHEAP[] = "E";

// Ad placements.
inline constexpr char AD_PLACEMENT_DEBUG[] = "debug";
// Placement texts do not share one spelling style: this one is in camel case, others use
// underscores. Use the constants rather than retyping them.
inline constexpr char AD_PLACEMENT_END_NARRATIVE[] = "endNarrative";
inline constexpr char AD_PLACEMENT_HOME_REWARDED_ADS[] = "home_rewarded_ad";
inline constexpr char AD_PLACEMENT_SCENE_CHANGE[] = "scene_change";
inline constexpr char AD_PLACEMENT_SPIN_WHEEL[] = "spinning_wheel";

// The environment variable that selects the deployment.
inline constexpr char DEPLOYMENT_ID[] = "DEPLOYMENT_ID";

// Legal pages.
inline constexpr char URL_TC[] = "https://tidemates.example.com/terms";
inline constexpr char URL_PRIVACY[] = "https://tidemates.example.com/privacy";

// Preference keys.
inline constexpr char PREFS_FIRST_OPEN_TIME[] = "QOVA2_first_open_time";
// The stored text says Lives where the name says tickets. A preference is found by its text, so
// renaming the text would leave values saved under the old key behind. The same goes for the other
// keys here.
inline constexpr char PREFS_TICKETS[] = "QOVA2_Lives";
inline constexpr char PREFS_TICKETS_SPEND_ORIGIN[] = "QOVA2_LivesSpendOrigin";
inline constexpr char PREFS_MUSIC[] = "QOVA2_Sound_Music";
inline constexpr char PREFS_FX[] = "QOVA2_Sound_FX";
inline constexpr char PREFS_NOTIFICATIONS[] = "QOVA2_Notifications";
inline constexpr char PREFS_RATE_US_SEEN[] = "QOVA2_Rate_Us_Popup_Seen";
inline constexpr char PREFS_SPECIAL_OFFER_POPUP_SEEN[] = "QOVA2_SpecialOffers_Popup_Seen";
inline constexpr char PREFS_SPECIAL_OFFERS_PURCHASED[] = "QOVA2_SpecialOffers_Purchased";
inline constexpr char PREFS_SPECIAL_OFFERS_SELECTED[] = "QOVA2_SpecialOffers_Selected";
inline constexpr char PREFS_SPECIAL_OFFERS_CURRENT[] = "QOVA2_SpecialOffers_Current";
inline constexpr char PREFS_SPECIAL_OFFER_END[] = "QOVA2_SpecialOffer_End";
// A different key from PREFS_SPECIAL_OFFERS_PURCHASED; the texts differ only by "Special".
inline constexpr char PREFS_OFFERS_PURCHASED[] = "QOVA2_Offers_Purchased";
inline constexpr char PREFS_LIMITED_OFFER_POPUP_SEEN[] = "QOVA2_Limited_Offer_Popup_Seen";
inline constexpr char PREFS_NEXT_SPIN_AUTO_POPUP[] = "QOVA2_Next_Spin_Auto_Popup";
inline constexpr char PREFS_APPLE_LINKED[] = "QOVA2_Apple_Linked";
inline constexpr char PREFS_GP_SIGNED[] = "QOVA2_GP_Signed";
// The keys of this group start with "TC_" rather than "QOVA2_", so a search by the common prefix
// misses them.
inline constexpr char PREFS_TC_ACCEPTED[] = "TC_ACCEPTED";
// App::TransparencyAccepted reads it on iOS only.
inline constexpr char PREFS_TRANSPARENCY_ACCEPTED[] = "TC_TRANSPARENCY_ACCEPTED";
inline constexpr char PREFS_TC_OPT_OUT_EMAIL[] = "TC_OPTION_EMAIL";
inline constexpr char PREFS_TC_OPT_OUT_ADS[] = "TC_OPTION_ADS";
inline constexpr char PREFS_TC_OPT_OUT_DATA[] = "TC_OPTION_DATA";
inline constexpr char PREFS_TC_OPT_OUT_DATA_POPUP[] = "TC_OPTION_DATA_POPUP";
inline constexpr char PREFS_TC_OPT_OUT_SELLINFO[] = "TC_OPTION_SELLINFO";
// Separate from PREFS_NOTIFICATIONS, whose text is "QOVA2_Notifications"; setting one does not
// change the other.
inline constexpr char PREFS_LOCAL_NOTIFICATIONS[] = "QOVA2_PREFS_NOTIFICATIONS";
inline constexpr char PREFS_STARS_TUTORIAL_SHOWN[] = "QOVA2_Stars_Tutorial_Shown";
inline constexpr char PREFS_IAP_PURCHASED[] = "QOVA2_IAP_Purchased";
inline constexpr char PREFS_RATE_US_TIMES_SHOWN[] = "QOVA2_Rate_us_Times_Shown";
inline constexpr char PREFS_DEFAULT_BOOK[] = "QOVA2_Default_Book";
inline constexpr char PREFS_SEEN_EPISODES_COUNT[] = "QOVA2_Seen_Episodes_Count";
inline constexpr char PREFS_LAST_PLAYED_BOOK[] = "QOVA2_Last_Played_Book";
inline constexpr char PREFS_LAST_AD_TIME[] = "QOVA2_Last_Ad_Time";
inline constexpr char PREFS_LAST_GEM_SPENT[] = "QOVA2_Last_Gem_Spent";
inline constexpr char PREFS_NARRATIVE_IMPORTER[] = "SN_Narrative_Importer";
inline constexpr char BYPASS_EPISODE_DEPENDENCY_STATUS[] = "SN_Bypass_Episode_Dependency_Status";

// Fixed when the program is compiled, whereas VERBOSE below is asked of the deployment at run
// time.
inline constexpr bool DEBUG_TOOLS = false;

// Whether the selected deployment asks for the chatty log lines.
bool VERBOSE();

// The pass phrase of the encrypted local files, from the build's settings. Files read only under the phrase that they
// were written with.
const std::string& PASS_PHRASE();

}  // namespace tidemates::Constants
