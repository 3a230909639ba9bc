// The web shop, reached as `App::Xsolla()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: offers no shop.
class XsollaManager : public Component {
 public:
  void Init() {}
};

}  // namespace tidemates
