/*
 * Translates between story dress states and closet sections through one table that serves both
 * directions.
 */
#include "characters/wardrobe/wardrobe_keys.h"

namespace tidemates {
namespace {

// Dress states and sections that follow one another in step.
struct DressRun {
  AvatarDress first_dress;
  ClosetSection first_section;
  int length;
};

// Swimwear needs no run because it is the fallback. The lengths follow the enums: 31 covers
// heartrate2 and the thirty events after it.
constexpr DressRun kDressRuns[] = {
    {AvatarDress::PARTYWEAR, ClosetSection::partywear, 7},
    {AvatarDress::NUDE, ClosetSection::nude, 1},
    {AvatarDress::HEARTRATE2, ClosetSection::heartrate2, 31},
    {AvatarDress::WET, ClosetSection::wet, 1},
};

template <class To, class From>
To Convert(From value, From DressRun::* from, To DressRun::* to, To fallback) {
  for (const DressRun& run : kDressRuns) {
    // EVENT3 is 23, so its offset from HEARTRATE2 at 20 is 3, and 220 + 3 gives event3. PAINT at
    // 10 fits no run and gives swimwear, which converts back to SWIMWEAR.
    const std::int64_t offset = static_cast<std::int64_t>(value) - static_cast<int>(run.*from);
    if (offset >= 0 && offset < run.length) return static_cast<To>(static_cast<int>(run.*to) + offset);
  }
  return fallback;
}

}  // namespace

ClosetSection ClosetExtMethods::ToClosetSection(AvatarDress dress) {
  return Convert(dress, &DressRun::first_dress, &DressRun::first_section, ClosetSection::swimwear);
}

AvatarDress ClosetExtMethods::ToAvatarDress(ClosetSection section) {
  return Convert(section, &DressRun::first_section, &DressRun::first_dress, AvatarDress::SWIMWEAR);
}

}  // namespace tidemates
