// One cast member, as a book's information lists them.
#pragma once

#include <string>

#include "engine/base/ordered_map.h"
#include "engine/base/schema.h"

namespace tidemates {

struct TidemateDefinition {
  static void Describe(Schema<TidemateDefinition>& schema) {
    schema.Field("name", &TidemateDefinition::name);
    schema.Field("age", &TidemateDefinition::age);
    schema.Field("season", &TidemateDefinition::season);
    schema.Field("traits", &TidemateDefinition::traits);
  }

  // By the trait "female", which counts only as a truth value.
  bool isFemale() const;
  bool isMale() const { return !isFemale(); }
  std::string GetInGameName() const;

  std::string name;
  int age = 0;
  int season = 0;
  OrderedMap<std::string, Json> traits;
};

}  // namespace tidemates
