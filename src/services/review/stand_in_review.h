// A sheet in place of the store's in-app review.
#pragma once

#include <set>

#include "services/review/review.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

class StandInReview final : public Review, private StandIn {
 public:
  StandInReview() : StandIn("review") {}

  Future<Result<ReviewTicket>> Request() override;
  Future<Status> Launch(ReviewTicket ticket) override;

 private:
  Task<> CR_Launch(ReviewTicket ticket);

  int issued_ = 0;
  std::set<int> unused_;
};

}  // namespace tidemates::services
