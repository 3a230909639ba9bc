// Writes every sound of the game into a folder as <name>.wav.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/sounds/recipes.h"

int main(int argc, char** argv) {
  using namespace tidemates::sounds;
  if (argc != 2) {
    std::cerr << "Usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ignored;  // shows as a failed write below
  std::filesystem::create_directories(folder, ignored);
  for (const std::vector<Recipe>& recipes : {Effects(), Ambiences(), Music()}) {
    for (const Recipe& recipe : recipes) {
      const std::filesystem::path path = folder / (recipe.name + ".wav");
      if (!(std::ofstream(path, std::ios::binary) << recipe.make().ToWav(recipe.peak) << std::flush)) {
        std::cerr << "Cannot write " << path << '\n';
        return 1;
      }
    }
  }
}
