// The toast that shows a quest's progress. Toasts queue and show one at a time, above everything and outside the popup
// stack. The template's clips drive each: the entry calls `AnimateProgressBar`, and "PopUpQuestOut" calls `QuestEnd`.
#pragma once

#include <deque>

#include "core/popups/popup.h"
#include "economy/quests/quest.h"

namespace tidemates {

class Gradient;
class Image;
class Label;
class Slider;

class PopUpQuest : public Popup {
 public:
  struct PopupData {
    Quest::QuestStatusInfo questStatus;
    int fromVal;
    int toVal;

    bool Completes() const { return toVal >= questStatus.require; }
  };

  static void Describe(Schema<PopUpQuest>& schema);

  static void Show(int from, int to, const Quest::QuestStatusInfo& info);
  static void CheckNextQuest();

  void AnimateProgressBar() { StartRoutine(CR_AnimateProgressBar(currentQuest())); }
  void QuestEnd();

 private:
  static const PopupData& currentQuest() { return questsLeft.at(0); }

  void Initialize(const PopupData& quest);
  // Lowers the band below the balances that it would cover.
  void KeepClearOfBalances();
  Routine CR_AnimateProgressBar(PopupData quest);
  void Celebrate();

  // Oldest first; the one that shows is still in it.
  static inline std::deque<PopupData> questsLeft;
  static inline Ref<PopUpQuest> currentPopup;

  Ref<Label> title_;
  Ref<Label> progressText_;
  Ref<Image> icon_;
  Ref<Slider> progressBar_;
  Seconds progressAnimDuration_ = 0.6s;
  std::vector<Color> completedColors_;
  Ref<Gradient> fillGradient_;
  // Where the title goes when there is no bar.
  Ref<SceneObject> oneStepRectText_;
  Ref<SceneObject> completedIcon_;
  // Where the card comes to rest.
  Ref<SceneObject> band_;
  Ref<ClipPlayer> anim_;
};

}  // namespace tidemates
