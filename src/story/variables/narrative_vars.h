// The story variables that outlast an episode, reached as `App::GetNarrativeVars()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no variables.
class NarrativeVars : public Component {
 public:
  Json GetFullCloudDictionary() const { return Json::object(); }
  void LoadFromCloud(std::string_view /*json*/, std::map<std::string, int>& /*playing_episode_changes*/) {}
};

}  // namespace tidemates
