// Which of the four tips this device has seen. Each shows once, and only after the one before it.
#pragma once

namespace tidemates::FTUE {

enum class FTUESteps { FTUE_Step_01 = 0, FTUE_Step_02 = 1, FTUE_Step_03 = 2, FTUE_Step_04 = 3 };

inline constexpr char FTUEPPrefs[] = "FTUEPlayerPrefs";

// Its value is the number of tips closed.
inline FTUESteps currentStep = FTUESteps::FTUE_Step_01;

// Whether tip `step`, from 1, is the next to show.
bool CheckFTUE(int step);
void AddStep();
// In memory only: the next check reads the preference again.
void ClearSteps();

}  // namespace tidemates::FTUE
