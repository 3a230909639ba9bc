// Every sound of the game, by the name it is played under.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sounds/synth.h"

namespace tidemates::sounds {

struct Recipe {
  std::string name;
  float peak;  // of full scale; this is where sounds are balanced against each other
  std::function<Track()> make;
};

std::vector<Recipe> Effects();
std::vector<Recipe> Ambiences();
std::vector<Recipe> Music();

}  // namespace tidemates::sounds
