/*
 * Builds a figure's bones and the keyframes of its animations as JSON. Expressions, blinks and
 * speech switch attachments, while breathing, the turn of the head and the level-in scale and
 * rotate bones. The export also uses PoseName, Blinking and Talking when it adds attachments, so
 * the names in the keys match the skins only while both sides go through these functions.
 */
#include "tools/avatars/skeletal_motion.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace tidemates::art {
namespace {

using nlohmann::json;

// Avatars play expressions at half speed, so the times of an expression are half of what the player sees.
constexpr double kExpressionLength = 20;
// Shorter than the smallest gap between blinks, 0.2, which keeps the keys in time order.
constexpr double kBlinkLength = 0.06;
// The mouth opens at 0.15, 0.3, 0.45 and 0.6 and closes one such length after each, the last time
// at 0.675.
constexpr double kSyllableLength = 0.075;
constexpr int kSyllables = 4;
// Uneven, so that blinking does not look like a clock.
constexpr std::array kBlinkTimes{1.3, 3.1, 3.3, 5.6, 7.2, 9.5, 11.0, 13.2, 13.4, 15.5, 17.1, 19.2};

constexpr double kIdleLength = 8;
constexpr int kIdleKeys = 32;

json Key(double time, const std::string& attachment) { return {{"time", time}, {"name", attachment}}; }

json Expression(const Figure& posed, bool talks) {
  json slots;
  // A key at 0 for every posed slot replaces whatever pose the last expression left. It must come
  // first, because Animations cuts the level-in down to it.
  for (const std::string& slot : kPosedSlots) slots[slot].push_back(Key(0, PoseName(posed, slot)));
  if (posed.Token("left") != "joy") {
    for (const double time : kBlinkTimes) {
      slots["eyes"].push_back(Key(time, PoseName(Blinking(posed), "eyes")));
      slots["eyes"].push_back(Key(time + kBlinkLength, PoseName(posed, "eyes")));
    }
  }
  for (int syllable = 0; talks && syllable < kSyllables; ++syllable) {
    slots["mouth"].push_back(Key((2 * syllable + 2) * kSyllableLength, PoseName(Talking(posed), "mouth")));
    slots["mouth"].push_back(Key((2 * syllable + 3) * kSyllableLength, PoseName(posed, "mouth")));
  }
  return {{"duration", kExpressionLength}, {"slots", slots}};
}

// Two breaths and one slow turn of the head, which the hair follows late.
json Idle() {
  json bones;
  for (int key = 0; key <= kIdleKeys; ++key) {
    // The first and last keys hold the same pose, so the loop closes without a jump. At key 8, 2
    // seconds in, breath is 1 and the head stands at 1.2 degrees; the hair hangs from the head, so
    // it ends up at 1.2 - 0.5 = 0.7.
    const double time = kIdleLength * key / kIdleKeys, phase = 2 * std::numbers::pi * key / kIdleKeys;
    const double breath = (1 - std::cos(2 * phase)) / 2;
    bones["torso"]["scale"].push_back({{"time", time}, {"x", 1 + 0.005 * breath}, {"y", 1 + 0.004 * breath}});
    bones["head"]["rotate"].push_back({{"time", time}, {"angle", 1.2 * std::sin(phase)}});
    bones["hair"]["rotate"].push_back({{"time", time}, {"angle", -0.5 * std::sin(phase)}});
  }
  return {{"duration", kIdleLength}, {"bones", bones}};
}

// Leans towards the viewer with a tilt of the head, and settles.
json LevelIn() {
  constexpr int kKeys = 12;
  json bones;
  for (int key = 0; key <= kKeys; ++key) {
    // Quick at first, then slowing to a stop: halfway through, eased is 1 - 0.125 = 0.875 and the
    // scale 1.04375.
    const double time = static_cast<double>(key) / kKeys, eased = 1 - std::pow(1 - time, 3);
    bones["root"]["scale"].push_back({{"time", time}, {"x", 1 + 0.05 * eased}, {"y", 1 + 0.05 * eased}});
    bones["head"]["rotate"].push_back({{"time", time}, {"angle", 3 * eased}});
  }
  return {{"duration", 1}, {"bones", bones}};
}

}  // namespace

std::string PoseName(const Figure& figure, const std::string& slot) {
  if (slot == "iris") return figure.Token("gaze");
  if (slot == "eyes") return figure.Token("left") + "-" + figure.Token("right");
  if (slot == "eyebrow") return figure.Token("leftbrow") + "-" + figure.Token("rightbrow");
  return figure.Token(slot);
}

Figure Blinking(const Figure& figure) { return figure.With({{"left", "shut"}, {"right", "shut"}}); }

Figure Talking(const Figure& figure) { return figure.With(Tokens{{"mouth", "talk"}}); }

json Bones(int neck_height) {
  return {{{"name", "root"}, {"parent", ""}, {"x", 0}, {"y", 0}},
          {{"name", "torso"}, {"parent", "root"}, {"x", 0}, {"y", 0}},
          {{"name", "head"}, {"parent", "torso"}, {"x", 0}, {"y", neck_height}},
          {{"name", "hair"}, {"parent", "head"}, {"x", 0}, {"y", 0}}};
}

json Animations(const Figure& figure) {
  json animations{{"idle", Idle()}, {"steam", {{"duration", 1}}}, {"snapshot", {{"duration", 1}}}};
  animations["CTS_LevelIn"] = LevelIn();
  // Playing it empties the expression's track, so it holds the smile itself.
  animations["CTS_LevelIn"]["slots"] = Expression(figure.With("expression", "happy"), false)["slots"];
  // Keeps only the key at 0, since the blinks would run far past this animation's one second.
  for (json& keys : animations["CTS_LevelIn"]["slots"]) keys = json::array({keys.front()});
  for (const std::string& expression : kExpressions) {
    const bool cut_scene = expression == "cts_flirty";
    // The player's idle is silent, but a cast member's idle talks.
    const bool silent = cut_scene || expression == "thinking" || (figure.IsPlayer() && expression == "idle");
    animations[cut_scene ? "Expresiones/CTS_flirty" : "Expresiones/" + expression + "_EX"] =
        Expression(figure.With("expression", expression), !silent);
  }
  return animations;
}

}  // namespace tidemates::art
