// What dims the screen behind the front popup. A tap on it asks that popup to close.
#pragma once

#include "engine/ui/pointer.h"

namespace tidemates {

class CanvasGroup;

class PopupBackground : public Component, public PointerClickHandler {
 public:
  static void Describe(Schema<PopupBackground>& schema);

  // Whether it keeps touches from what lies beneath.
  bool Blocking() const;
  void SetBlocking(bool blocking);

  void OnPointerClick(const PointerEvent& event) override;

 private:
  Ref<CanvasGroup> canvasGroup_;
};

}  // namespace tidemates
