/*
 * Keeps the number of closed tips in memory and in the preferences, from which CheckFTUE refreshes
 * it.
 */
#include "home/tutorial/ftue.h"

#include "engine/base/preferences.h"

namespace tidemates::FTUE {

bool CheckFTUE(int step) {
  constexpr int kTips = static_cast<int>(FTUESteps::FTUE_Step_04) + 1;
  if (Prefs::HasKey(FTUEPPrefs)) currentStep = static_cast<FTUESteps>(Prefs::GetInt(FTUEPPrefs));
  // With two closed, only step 3 passes. With four closed, step 5 fails on kTips.
  return step <= kTips && step == static_cast<int>(currentStep) + 1;
}

void AddStep() {
  const int closed = static_cast<int>(currentStep) + 1;
  currentStep = static_cast<FTUESteps>(closed);
  Prefs::SetInt(FTUEPPrefs, closed);
  Prefs::Save();
}

void ClearSteps() { currentStep = FTUESteps::FTUE_Step_01; }

}  // namespace tidemates::FTUE
