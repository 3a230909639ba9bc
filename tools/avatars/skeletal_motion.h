// The bones of a skeletal avatar and its animations: breathing, blinking, talking and the expressions.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "tools/avatars/figure.h"

namespace tidemates::art {

// The slots whose attachment an expression switches.
inline const std::array<std::string, 5> kPosedSlots{"iris", "eyes", "mood", "mouth", "eyebrow"};

// The name of the attachment that shows one of `kPosedSlots` as the figure holds it now.
std::string PoseName(const Figure& figure, const std::string& slot);
Figure Blinking(const Figure& figure);
Figure Talking(const Figure& figure);

// `neck_height` is in pixels above the avatar's origin.
nlohmann::json Bones(int neck_height);
nlohmann::json Animations(const Figure& figure);

}  // namespace tidemates::art
