/*
 * Keeps the names of the game's commands and functions in two constant tables and hands them out
 * as spans. The terminal player registers a stub for each function entry, so a function added here
 * is known to it without further change.
 */
#include "tools/story/vocabulary.h"

#include "story/runtime/library.h"

namespace tidemates::script {
namespace {

// Names stand without the "@", and the terminal compares them case-sensitively. It acts on "exit",
// "pushNetwork", "popNetwork" and "default" alone and just prints the others, so renaming one of
// these four means changing RunCommand too.
constexpr std::string_view kCommands[] = {
    // Scenes and views
    "scene", "sceneFlash", "sceneDress", "switchView", "cutscene", "narratorBackground",
    // The cast on stage
    "actor", "showtop", "tidemateIntro", "goout", "lock", "setExpression", "actorDress", "actorSceneSkin",
    "playerDress", "playerExp", "topExp", "groupSceneOverlay", "groupSceneWear", "dressUsed",
    // Relationships
    "couple", "coupleNoView", "uncouple", "leave", "affinity", "resetAffinity",
    // Effects and sound
    "hideText", "hidePanel", "lights", "hideDivider", "showDivider", "hwDay", "hwTime", "hideDayTime", "exploji",
    "eyeploji", "playSound", "playMusic",
    // Wardrobe
    "closet", "tryOutfit_start", "tryOutfit_end", "tryOutfit_zoom",
    // Choices and popups
    "optionGroup", "optionPrices", "openVilla", "graphicButtons", "showPopup", "objectName", "itemShop",
    // Flow and progress
    "delayMS", "wait", "exit", "pushNetwork", "popNetwork", "log", "FTUE", "quest",
    // Written "@default $x = literal"
    "default"};

constexpr int kAny = Tessel::kAnyParameterCount;

// The terminal passes the count to RegisterFunction as it stands. "max2" and "max3" are separate
// entries because each has its own fixed count.
constexpr GameFunction kFunctions[] = {{"premiumOutfit", 1},
                                       {"dressClass", kAny},
                                       {"getPlayerEyeColour", kAny},
                                       {"getPlayerDressColour", kAny},
                                       {"getPlayerHairColour", kAny},
                                       {"trait", 2},
                                       {"traitAffinity", 1},
                                       {"minAffinity", kAny},
                                       {"maxAffinity", kAny},
                                       {"tiedAffinity", kAny},
                                       {"affinityEX", kAny},
                                       {"getRandomNPC", kAny},
                                       {"hashtag", 1},
                                       {"name", 1},
                                       {"max2", 2},
                                       {"max3", 3},
                                       {"min2", 2},
                                       {"min3", 3},
                                       {"aetherFetch", 3}};

}  // namespace

// The array lives as long as the program, so a caller may keep the span; its length follows the
// table.
std::span<const std::string_view> GameCommands() { return kCommands; }
std::span<const GameFunction> GameFunctions() { return kFunctions; }

}  // namespace tidemates::script
