// The vocabulary of the wardrobe. The names are a text format too: they stand in saved games, item keys, book files and
// story commands, and ranges of the values are tested, so neither may change.
#pragma once

#include "engine/base/enums.h"

namespace tidemates {

// clang-format off
enum class ClosetSection {
  hair = 0, eyes, eyebrow, nose, mouth, skin, tint, iris, lipstick,
  earrings = 9, necklace, bracelet, anklet, shoes,
  swimwear = 15, partywear, daywear, sleep, finale, promwear, heartrate, eveningwear,
  glasses = 49, piercing, tattooarm, tattoolegs, tattootorso,
  body = 110,
  swimwearprop = 115, partywearprop, daywearprop, sleepprop, finaleprop, promprop, heartrateprop, eveningwearprop,
  heartrate2 = 220,
  event1, event2, event3, event4, event5, event6, event7, event8, event9, event10,
  event11, event12, event13, event14, event15, event16, event17, event18, event19, event20,
  event21, event22, event23, event24, event25, event26, event27, event28, event29, event30,
  nude = 500, wet,
  overlay = 777,
  unknown = 999,
};

// What a story scene dresses an avatar in.
enum class AvatarDress {
  SWIMWEAR = 0, PARTYWEAR, DAYWEAR, SLEEP, FINALE, PROMWEAR, HEARTRATE, EVENINGWEAR,
  PAINT = 10, STEAM, DAYWEAR2, SWIMWEARDATE, NUDE, TALENTSHOW, EXTRA1,
  HEARTRATE2 = 20,
  EVENT1, EVENT2, EVENT3, EVENT4, EVENT5, EVENT6, EVENT7, EVENT8, EVENT9, EVENT10,
  EVENT11, EVENT12, EVENT13, EVENT14, EVENT15, EVENT16, EVENT17, EVENT18, EVENT19, EVENT20,
  EVENT21, EVENT22, EVENT23, EVENT24, EVENT25, EVENT26, EVENT27, EVENT28, EVENT29, EVENT30,
  WET = 501,
};

enum class AvatarExpresion {
  NONE = 0, IDLE, ANGRY, FLIRTY, HAPPY, SAD, SURPRISED, EMBARRASSED, SUSPICIOUS, THINKING,
  CTS_FLIRTY,  // of the cast's cut-scenes
  SERIOUS, EVIL, EXCITED, SNEAKY,
};

// The parts of the player's skeletal skin.
enum class SkinPartID {
  skin = 0, dress, hair, eyes, nose, iris, mouth, bracelet, earring, necklace, shoes,
  eyebrow = 12, anklet, piercing, tattooarm, tattoolegs, tattootorso, glasses,
  swimwearprop = 20, partywearprop, daywearprop, sleepprop, finaleprop, promprop, eveningwearprop,
  NUM_PARTS = 26,  // the last value, not a count
};
// clang-format on

ENUM_NAMES(ClosetSection, hair, eyes, eyebrow, nose, mouth, skin, tint, iris, lipstick, earrings, necklace, bracelet,
           anklet, shoes, swimwear, partywear, daywear, sleep, finale, promwear, heartrate, eveningwear, glasses,
           piercing, tattooarm, tattoolegs, tattootorso, body, swimwearprop, partywearprop, daywearprop, sleepprop,
           finaleprop, promprop, heartrateprop, eveningwearprop, heartrate2, event1, event2, event3, event4, event5,
           event6, event7, event8, event9, event10, event11, event12, event13, event14, event15, event16, event17,
           event18, event19, event20, event21, event22, event23, event24, event25, event26, event27, event28, event29,
           event30, nude, wet, overlay, unknown)
ENUM_NAMES(AvatarDress, SWIMWEAR, PARTYWEAR, DAYWEAR, SLEEP, FINALE, PROMWEAR, HEARTRATE, EVENINGWEAR, PAINT, STEAM,
           DAYWEAR2, SWIMWEARDATE, NUDE, TALENTSHOW, EXTRA1, HEARTRATE2, EVENT1, EVENT2, EVENT3, EVENT4, EVENT5, EVENT6,
           EVENT7, EVENT8, EVENT9, EVENT10, EVENT11, EVENT12, EVENT13, EVENT14, EVENT15, EVENT16, EVENT17, EVENT18,
           EVENT19, EVENT20, EVENT21, EVENT22, EVENT23, EVENT24, EVENT25, EVENT26, EVENT27, EVENT28, EVENT29, EVENT30,
           WET)
ENUM_NAMES(AvatarExpresion, NONE, IDLE, ANGRY, FLIRTY, HAPPY, SAD, SURPRISED, EMBARRASSED, SUSPICIOUS, THINKING,
           CTS_FLIRTY, SERIOUS, EVIL, EXCITED, SNEAKY)
ENUM_NAMES(SkinPartID, skin, dress, hair, eyes, nose, iris, mouth, bracelet, earring, necklace, shoes, eyebrow, anklet,
           piercing, tattooarm, tattoolegs, tattootorso, glasses, swimwearprop, partywearprop, daywearprop, sleepprop,
           finaleprop, promprop, eveningwearprop)

inline namespace ClosetExtMethods {

// Whatever has no counterpart gives swimwear.
ClosetSection ToClosetSection(AvatarDress dress);
AvatarDress ToAvatarDress(ClosetSection section);

}  // namespace ClosetExtMethods
}  // namespace tidemates
