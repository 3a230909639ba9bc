// The ticket counter of a screen's header.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Label;

// Incomplete: only shows the balance.
class LivesMark : public Component {
 public:
  static void Describe(Schema<LivesMark>& schema);

  // Seconds until the next ticket; 0 when they are full, and negative when one is due but not credited yet.
  static std::int64_t GetTimeLeftForLivesRefill();

  Ref<Label> m_lives;

 private:
  void OnStarted() override;
};

}  // namespace tidemates
