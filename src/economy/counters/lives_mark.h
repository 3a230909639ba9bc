// The ticket counter of a screen's header, "counters/Tickets". It is also the one place where tickets come back: each
// redraw credits those that the server clock has earned.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Label;

class LivesMark : public Component {
 public:
  static void Describe(Schema<LivesMark>& schema);

  // Both start the period of the next ticket, now or at `ts`, and give that time in epoch seconds.
  static std::int64_t UpdateLiveSpendOriginTS();
  static std::int64_t UpdateLiveSpendOriginTS(std::int64_t ts);
  // Seconds to the next ticket: 0 when none is missing, negative when one is due but not credited yet.
  static std::int64_t GetTimeLeftForLivesRefill();

  void UpdateLabel();
  void OnButtonClick();

 private:
  void OnStarted() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void Redraw();
  void ShowTimer(const std::string& text);
  Routine CR_Countdown(std::int64_t end);

  Ref<Button> button_;
  Ref<Label> lives_;
  Ref<Label> timer_;
  Ref<SceneObject> infinite_;
  // Around the countdown; shown only while that runs.
  Ref<SceneObject> timerPlate_;
  // Shown with the timer: the room that it takes in a layout of the screen around the counter.
  Ref<SceneObject> timerRoom_;
  bool isUpdatingLabel_ = false;
};

}  // namespace tidemates
