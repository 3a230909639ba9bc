// The ticket counter of a screen's header.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Label;

// Incomplete: only shows the balance.
class LivesMark : public Component {
 public:
  static void Describe(Schema<LivesMark>& schema);

  Ref<Label> m_lives;

 private:
  void OnStarted() override;
};

}  // namespace tidemates
