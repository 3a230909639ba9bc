// The screen that a stand-in shows where a player would see the real service. It is marked as a test.
#pragma once

#include <string>
#include <vector>

#include "engine/async/task.h"

namespace tidemates::services {

struct SheetChoice {
  std::string label;
  std::string outcome;
};

struct Sheet {
  std::string title;
  std::string body;
  // At most three. The first stands out; the back key takes the last, unless `must_answer`.
  std::vector<SheetChoice> choices;
  bool must_answer = false;
  // The first choice counts this down before it can be taken.
  Seconds countdown{};
  std::string template_path = "StandIns/Sheet";
};

// Covers the game, once any earlier sheet has closed, and gives the outcome that the player chose.
Task<std::string> ShowSheet(Sheet sheet);
// Whether a sheet covers the game now.
bool SheetShowing();

}  // namespace tidemates::services
