// A sheet that shows what would be shared.
#pragma once

#include "services/share/share.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

class StandInShare final : public Share, private StandIn {
 public:
  StandInShare() : StandIn("share") {}

  void ShareText(const std::string& text) override;
  void ShareFile(const Path& file) override;

 private:
  Routine CR_Offer(std::string what);
};

}  // namespace tidemates::services
