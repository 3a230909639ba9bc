// The meter's info popup: a gauge of its own, with the episode's points as a number and a bar.
#pragma once

#include <string_view>

#include "core/popups/popup.h"

namespace tidemates {

class Animator;
class Image;
class Label;

class HWeye : public Popup {
 public:
  static void Describe(Schema<HWeye>& schema);

  // Reads the stored points.
  void RefreshUI();
  // Fills the eye to the points last read.
  void UpdateFillAnim();

 private:
  Routine ShowAnimation(bool with_animation, std::string_view state);

  Ref<Label> progeressText_;
  Ref<Image> progressFill_;
  int maxETpoints_ = 7;
  int curETpoints_ = 0;
  Ref<Animator> eyeAnimation_;
};

}  // namespace tidemates
