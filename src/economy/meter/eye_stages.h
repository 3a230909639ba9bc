// The seven fill states that every eye gauge has ("meter/EyeClips").
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tidemates {

inline constexpr std::array<std::string_view, 7> kEyeStages{"Fill_Level_01", "Fill_Level_02",  "Fill_Level_03",
                                                            "Fill_Level_04", "Fill_Level_04a", "Fill_Level_05",
                                                            "Fill_Level_06"};

// Empty without points.
constexpr std::string_view EyeStage(int points) {
  return points <= 0 ? std::string_view() : kEyeStages[std::min<std::size_t>(points, kEyeStages.size()) - 1];
}

}  // namespace tidemates
