// What is fixed for one build of the game, read from the built-in resource "Core/Settings".
#pragma once

#include <string>

#include "engine/base/schema.h"

namespace tidemates {

struct AppSettings {
  // Throws `DataError` when the resource is missing or faulty.
  static const AppSettings& Get();
  static void Describe(Schema<AppSettings>& schema);

  std::string version;
  std::string identifier;
  // Of the encrypted local files. The environment variable TIDEMATES_PASS_PHRASE replaces it.
  std::string passPhrase;
};

}  // namespace tidemates
