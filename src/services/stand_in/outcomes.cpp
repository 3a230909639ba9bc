/*
 * Keeps a process-wide list of decisions, and the outcomes set for them in a state file. Decisions
 * add themselves to the list on construction; Set accepts only a pair found there, and Get checks
 * the stored outcome against the decision's own list.
 */
#include "services/stand_in/outcomes.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/strings.h"
#include "services/state_file.h"

namespace tidemates::services {
namespace {

std::vector<const Decision*>& Registry() {
  // Built on the first call, so constants in other source files can register during static
  // initialization in whatever order they run.
  static std::vector<const Decision*> decisions;
  return decisions;
}

}  // namespace

Decision::Decision(std::string name, std::vector<std::string> outcomes)
    : name(std::move(name)), outcomes(std::move(outcomes)) {
  // The list holds the bare address, so a decision must live as long as the list is used.
  Registry().push_back(this);
}

const std::vector<const Decision*>& Decision::All() { return Registry(); }

Outcomes::Outcomes(Path file) : file_(std::move(file)), set_(LoadState(file_)) {}

std::string Outcomes::Get(const Decision& decision) const {
  const std::string outcome = AsText(Member(set_, decision.name)).value_or("");
  // An outcome that is unset or no longer offered falls back to the first, so a decision needs at
  // least one.
  return std::ranges::count(decision.outcomes, outcome) > 0 ? outcome : decision.outcomes.front();
}

void Outcomes::Set(const std::string& decision, const std::string& outcome) {
  std::string known;
  for (const Decision* candidate : Decision::All()) {
    if (candidate->name == decision && std::ranges::count(candidate->outcomes, outcome) > 0) {
      set_[decision] = outcome;
      SaveState(file_, set_);
      return;
    }
    known += "\n  " + candidate->name + " " + Join(candidate->outcomes, "|");
  }
  throw std::invalid_argument("no such outcome; there are:" + known);
}

}  // namespace tidemates::services
