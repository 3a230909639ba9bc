// The rules of the prize wheel: one free spin a local day, and some more for watching ads, as the first profile of the
// remote record that fits the player allows.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "economy/items/game_item.h"

namespace tidemates::SpinWheel {

// In the order of a profile's `probabilities`.
inline constexpr std::array<std::string_view, 6> kPrizes{"1gem",    "2gems",    "5gems",
                                                         "1ticket", "5tickets", "5gems5tickets"};

struct SpinWheelProfile {
  static void Describe(Schema<SpinWheelProfile>& schema);

  std::string id;
  // For `BusinessRules::CheckCondition`; empty means always.
  std::string condition;
  bool autopopup = false;
  bool freespin = false;
  int spinswithads = 0;
  // Percentages that sum to 100.
  std::vector<int> probabilities;
};

struct SpinWheelConfig {
  static void Describe(Schema<SpinWheelConfig>& schema);

  bool disabled = false;
  // In order of priority.
  std::vector<std::optional<SpinWheelProfile>> profiles;
};

// Whether a spin of either kind can be had now. It also chooses the profile, so call it before all else. `autopopup`
// says whether the wheel should open by itself.
bool IsAvailable(bool& autopopup);
bool IsThereFreeSpin();
// Also starts a new count of ad spins when their period is over.
bool IsThereAdSpin();

// The next free spin, the end of the ad spins' period and the next automatic opening all fall on the next local
// midnight.
void SetNextSpin(bool free_spin);
void SetNextAutoPopup();

// Nothing without a profile.
std::optional<std::vector<int>> GetProbabilities();
int GetSpinsWithAds();

// The prize for a `roll` from 1 to 100; the first one when the probabilities fall short of it.
std::string_view PrizeForRoll(std::span<const int> probabilities, int roll);
std::vector<GameItem> GetGameItems(std::string_view prize);

// The next `IsAvailable` reads the record again.
void CleanInstance();

}  // namespace tidemates::SpinWheel
