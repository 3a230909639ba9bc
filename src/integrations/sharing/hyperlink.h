// A text that opens one of the legal pages when it is tapped.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace tidemates {

class Hyperlink : public Component, public PointerClickHandler {
 public:
  static void Describe(Schema<Hyperlink>& schema);

  void OnPointerClick(const PointerEvent& event) override;

 private:
  // "readts" or "readprivacy".
  std::string keyCode_;
};

}  // namespace tidemates
