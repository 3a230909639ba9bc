// The registry of cast members, reached as `App::GetTidemates()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

struct TidemateDefinition;

// Incomplete: holds no cast.
class Tidemates : public Component {
 public:
  bool AddAvatarList(const std::vector<TidemateDefinition>& /*new_avatars*/, const std::string& /*tag*/) {
    return true;
  }
  const TidemateDefinition* GetByNameNoLog(const std::string& /*name*/) const { return nullptr; }
  std::string GetInGameName(const std::string& name) const { return name; }
  bool IsInGroup(const std::string& /*name*/, const std::string& /*group*/) const { return false; }
};

}  // namespace tidemates
