// The component that holds a DialogueRunner's variables.
#pragma once

#include "engine/scene/component.h"
#include "story/runtime/errors.h"
#include "story/runtime/variable_storage.h"

namespace tidemates::Tessel {

class VariableStorageBehaviour : public Component, public VariableStorage {
 public:
  void Clear() override { throw InvalidOperation("This variable storage cannot be cleared."); }
  virtual void ResetToDefaults() = 0;
};

}  // namespace tidemates::Tessel
