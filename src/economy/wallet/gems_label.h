// The gem counter of a screen's header.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Label;

// Incomplete: only shows the balance.
class GemsLabel : public Component {
 public:
  static void Describe(Schema<GemsLabel>& schema);

  Ref<Label> gems;

 private:
  void OnStarted() override;
};

}  // namespace tidemates
