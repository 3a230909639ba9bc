// The names under which quests are defined and their progress is saved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/schema.h"
#include "engine/base/strings.h"

namespace tidemates {

// The numbers are written out, so reordering the names does not change them. A new group needs its
// name in the ENUM_NAMES list as well.
enum class QuestGroup { global = 0, daily = 1 };
ENUM_NAMES(QuestGroup, global, daily)

// clang-format off
enum class QuestCategory {
  // Each explicit number starts a run and the names after it count up: catchemall is 9, so levels
  // is 10 and stars 12. A name inserted inside a run shifts the rest of that run, so add new ones
  // at its end while there is room; winsunmere is 63 and firstEP 65, which leaves one free number
  // between them. In the s5 run the number is 100 plus the quest's own, as in s5_quest_4 = 104.
  // Each name must also appear in the ENUM_NAMES list below.
  none = 0, catchemall = 9, levels, points, stars,
  collectRed = 20, collectGreen, collectYellow, collectPink, collectBlue,
  bikini = 30, partywear, shoes, hairstyles, daywear,
  episodes = 40,
  welcome = 50, turnhead, changeclothes, pairing, hottub, kissormiss, snorkel, solosong, sausagechallenge,
  talentshow, cheatwithrival, plungechallenge, bouquet, winsunmere,
  firstEP = 65, firsteviction, passmission, outfit, evicted, notevicted, romance, winHighward, audiencefan,
  exposerulebreakers, moralebooster, cattyqueen, prisonbreak, secretally, exposerival, foreman, quizleader,
  pyjamaparty, shoppingbudget, houseleader, vipperformance,
  s5_spill_tea = 101, s5_first_kiss, s5_number_one_girl,
  s5_quest_4, s5_quest_5, s5_quest_6, s5_quest_7, s5_quest_8, s5_quest_9, s5_quest_10, s5_quest_11,
  s5_quest_12, s5_quest_13, s5_quest_14, s5_quest_15, s5_quest_16, s5_quest_17, s5_quest_18,
  s5_quest_19, s5_quest_20, s5_quest_21, s5_quest_22, s5_quest_23, s5_quest_24, s5_quest_25,
};
// clang-format on
ENUM_NAMES(QuestCategory, none, catchemall, levels, points, stars, collectRed, collectGreen, collectYellow, collectPink,
           collectBlue, bikini, partywear, shoes, hairstyles, daywear, episodes, welcome, turnhead, changeclothes,
           pairing, hottub, kissormiss, snorkel, solosong, sausagechallenge, talentshow, cheatwithrival,
           plungechallenge, bouquet, winsunmere, firstEP, firsteviction, passmission, outfit, evicted, notevicted,
           romance, winHighward, audiencefan, exposerulebreakers, moralebooster, cattyqueen, prisonbreak, secretally,
           exposerival, foreman, quizleader, pyjamaparty, shoppingbudget, houseleader, vipperformance, s5_spill_tea,
           s5_first_kiss, s5_number_one_girl, s5_quest_4, s5_quest_5, s5_quest_6, s5_quest_7, s5_quest_8, s5_quest_9,
           s5_quest_10, s5_quest_11, s5_quest_12, s5_quest_13, s5_quest_14, s5_quest_15, s5_quest_16, s5_quest_17,
           s5_quest_18, s5_quest_19, s5_quest_20, s5_quest_21, s5_quest_22, s5_quest_23, s5_quest_24, s5_quest_25)

// The current set of daily quests, saved as "daily0;1772625600".
struct DailyQuestGroup {
  static void Describe(Schema<DailyQuestGroup>& schema) {
    schema.Field("key", &DailyQuestGroup::key);
    schema.Field("unlockTS", &DailyQuestGroup::unlockTS);
  }

  // "daily0;1772625600" gives key "daily0" and that time. Text without a ';' gives the empty
  // group, the same as before the first set. A second part that is not a number keeps the key and
  // sets the time to 0; parts after the second are ignored.
  static DailyQuestGroup Parse(std::string_view text) {
    const std::vector<std::string> parts = Split(text, ';');
    if (parts.size() < 2) return {};
    return {parts[0], ParseInt64(parts[1]).value_or(0)};
  }
  // The reverse of Parse, so a key must not contain ';': "a;b" would come back as key "a" with its
  // time lost.
  std::string ToString() const { return key + ';' + std::to_string(unlockTS); }

  // Before the first set, and once the countdown has passed on the device's clock.
  bool needRefresh() const;
  // Replaces key and time together, so a new set cannot keep the countdown of the old one.
  void Set(std::string new_key, std::int64_t unlock_ts) { *this = {std::move(new_key), unlock_ts}; }

  // Empty before the first refresh.
  std::string key;
  // Epoch seconds of the next refresh; 0 while no countdown runs.
  std::int64_t unlockTS = 0;
};

}  // namespace tidemates
