// Draws the quality of the connection as a row of bars.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class Image;

class WifiQualityUI : public Component {
 public:
  static void Describe(Schema<WifiQualityUI>& schema);
  // Any quality above 0 lights at least one bar.
  static int BarsLit(float percentage, int bar_count);

  int QualityLevel() const { return qualityLevel_; }

  // From 0 to 1; its owner sets it.
  float percentage = 0;

 private:
  void OnCreated() override;
  void Update() override;

  // Weakest first; by default every image at or below the object.
  std::vector<Ref<Image>> images_;
  int qualityLevel_ = 0;
};

}  // namespace tidemates
