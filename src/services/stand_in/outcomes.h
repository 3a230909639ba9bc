// The decisions that a real service or the player would make, and that a test can make in their place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/json.h"

namespace tidemates::services {

// The outcome that leaves a decision to the player, on a sheet.
inline constexpr std::string_view kAsk = "ask";

// A constant beside the stand-in that makes the decision: `const Decision kLoad("ads.load", {"fill", "no_fill"});`
class Decision {
 public:
  // The first outcome is the default.
  Decision(std::string name, std::vector<std::string> outcomes);
  Decision(const Decision&) = delete;

  static const std::vector<const Decision*>& All();

  const std::string name;
  const std::vector<std::string> outcomes;
};

// The outcomes that were set. They hold until set again, across launches too.
class Outcomes {
 public:
  explicit Outcomes(Path file);

  std::string Get(const Decision& decision) const;
  // Throws `std::invalid_argument`, listing what there is, for an unknown decision or outcome.
  void Set(const std::string& decision, const std::string& outcome);

 private:
  Path file_;
  Json set_;
};

}  // namespace tidemates::services
