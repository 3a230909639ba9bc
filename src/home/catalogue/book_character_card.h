// The short profile of a cast member that the story hands out when the player meets them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/schema.h"

namespace tidemates {

struct BookCharacterCard {
  static void Describe(Schema<BookCharacterCard>& schema);

  // From the packed form, "anna;first line;second line".
  static BookCharacterCard CreateFromCSV(std::string_view pack);
  static std::optional<BookCharacterCard> CreateFromJSON(std::string_view json);

  std::string GetPack() const;
  // From 0; empty when there is no such line.
  std::string GetLine(int index) const;

  std::string keyName;  // lower case
  std::vector<std::string> lines;
};

}  // namespace tidemates
