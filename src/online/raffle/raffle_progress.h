// The competition's progress tab. It starts from the amounts that the player has seen, runs the meters up to what they
// have earned since, and only then records that as seen.
#pragma once

#include "engine/scene/component.h"
#include "online/raffle/raffle_model.h"

namespace tidemates {

class CurrencyCounterUI;
class ProgressBoxUI;
class SpiralMotion;
class UIContentCard;
class UITabContent;

namespace UI {

class RaffleProgressUIController : public Component {
 public:
  using Goal = RaffleModel::Goal;

  static void Describe(Schema<RaffleProgressUIController>& schema);

  // Each tier owns an equal share of the bar.
  static float MeterProgress(const Goal& goal, std::int64_t collected);
  static void PopulateBox(ProgressBoxUI& box, const Goal& goal, std::int64_t collected);
  static void SetBoxProgress(ProgressBoxUI& box, const Goal& goal, std::int64_t collected);
  static float Remap(float value, float from1, float to1, float from2, float to2);

  // A meter whose goal the campaign lacks is hidden.
  void Populate();
  void PlayIntro();
  void Present() { PlayIntro(); }
  void StopIntro() { introRoutine_.Stop(); }
  void ClaimUnclaimed() { StartRoutine(CR_Claim()); }

 private:
  // A meter, with what it has shown and has to show; both are within the goal.
  struct Track {
    Ref<ProgressBoxUI> box;
    Goal goal;
    std::int64_t claimed = 0;
    std::int64_t collected = 0;
  };

  void OnDisabled() override { StopIntro(); }

  std::array<Track, 2> Tracks() const;
  Routine CR_Intro();
  Routine CR_Claim();
  Routine CR_RunUp(Track track);
  void Celebrate(const ProgressBoxUI& box, std::size_t tier_index);

  Ref<CurrencyCounterUI> tokenCounter_;
  Ref<ProgressBoxUI> episodeProgressBox_;
  Ref<ProgressBoxUI> gemProgressBox_;
  // Copied for each token that flies.
  Ref<SpiralMotion> ticketAnimator_;
  Seconds meterFillTime_ = 3s;
  Color counterBgColorComplete_;
  Color counterBgColorDefault_;
  RoutineHandle introRoutine_;
};

// Shows the one card that fits whether the player has signed up and has completed the goals.
class RaffleProgressCardSelector : public Component {
 public:
  static void Describe(Schema<RaffleProgressCardSelector>& schema);

  void Select();
  Ref<UIContentCard> SelectedBestCard() const;

 private:
  void OnEnabled() override;
  void OnDisabled() override;

  Ref<UIContentCard> registeredCard_;
  Ref<UIContentCard> unregisteredCard_;
  Ref<UIContentCard> wonRegisteredCard_;
  Ref<UIContentCard> wonUnregisteredCard_;
  Ref<UITabContent> tab_;
};

}  // namespace UI
}  // namespace tidemates
