// The store's in-app review.
#pragma once

#include <string>

#include "engine/async/future.h"
#include "services/result.h"
#include "services/services.h"

namespace tidemates::services {

// Good for one review.
struct ReviewTicket {
  int number = 0;
};

class Review : public Service {
 public:
  virtual Future<Result<ReviewTicket>> Request() = 0;
  // Ends when the flow has closed. The game is not told whether the player left a rating.
  virtual Future<Status> Launch(ReviewTicket ticket) = 0;
};

}  // namespace tidemates::services
