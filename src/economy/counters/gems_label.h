// The gem counter of a screen's header, "counters/Gems". It counts up or down to each new balance.
#pragma once

#include <string>

#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class Label;

class GemsLabel : public Component {
 public:
  static void Describe(Schema<GemsLabel>& schema);

  // The value shown.
  int Gems() const { return gemsValue_; }
  void SetGems(int value);
  // A balance as the counter shows it: whole up to 9,999, then short, cut to three figures ("12.3K", "100K", "2.1B").
  static std::string BalanceText(int value);

  void OnGemsChange(int new_amount);
  void OnGemsClick();

  Ref<Label> gems;
  // Keeps the text as it is, for a screen that draws the change itself.
  bool disableCounter = false;

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStarted() override { ShowBalance(); }
  void OnDisabled() override;

  void ShowBalance();

  int gemsValue_ = 0;
  Tween counting_;
};

}  // namespace tidemates
