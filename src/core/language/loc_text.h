// Shows a localised text on the label of its object:  <Label style="title"><LOC_Text key="settings"/></Label>
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class LOC_Text : public Component {
 public:
  static void Describe(Schema<LOC_Text>& schema);

  // Runs once by itself, when the component starts.
  void Refresh();

  // "*" takes the key from a label whose text is "*key". An empty key leaves the label alone.
  std::string key;
  std::string sufix;
  bool uppercase = false;

 private:
  void OnStarted() override { Refresh(); }
};

}  // namespace tidemates
