// The story variables of the running episode.
#pragma once

#include <map>
#include <string>

#include "engine/base/strings.h"
#include "story/player/narrative_canvas_params.h"
#include "story/runner/variable_storage_behaviour.h"

namespace tidemates {

// Incomplete: loads and saves nothing, and knows no traits or cards.
class NarrativeVarsRAM : public Tessel::VariableStorageBehaviour {
 public:
  void SetValue(const std::string& name, const Tessel::Value& value) override { variables_[ToLower(name)] = value; }
  Tessel::Value GetValue(const std::string& name) override { return GetValueNoLog(name); }
  void ResetToDefaults() override {}

  bool ExistValue(const std::string& name) const { return variables_.contains(ToLower(name)); }
  Tessel::Value GetValueNoLog(const std::string& name) const {
    return ExistValue(name) ? variables_.at(ToLower(name)) : false;
  }
  std::string ReplaceVars(const std::string& text) const {
    return text.starts_with('$') ? GetValueNoLog(text).AsString() : text;
  }

  void LoadStoredVars(const NarrativeCanvasParams& /*params*/, bool /*use_cache*/) { Reset(); }
  void SaveLevelVars() {}
  void Reset() { variables_.clear(); }
  void HideDebugView() {}

 private:
  std::map<std::string, Tessel::Value> variables_;
};

}  // namespace tidemates
