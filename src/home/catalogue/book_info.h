// What a book says of itself beside its content: cast, player avatar, story modules and wardrobe.
// `LibraryData::GetBookInfo` reads it from "Books/BooksData/<key>/<key>".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characters/cast/tidemate_definition.h"
#include "characters/wardrobe/avatar_config.h"
#include "engine/base/ordered_map.h"
#include "engine/base/schema.h"

namespace tidemates {

struct BookInfo {
  // Items that are on offer for a time.
  struct ClosetEvent {
    static void Describe(Schema<ClosetEvent>& schema);

    // By the device's clock.
    bool IsActive() const;

    std::int64_t startTS = 0;  // epoch seconds
    std::int64_t endTS = 0;
    std::string label;  // "{timeOut}" stands for the time left
    std::string info;
    std::vector<std::string> items;
  };

  struct SeasonClosetConfig {
    static void Describe(Schema<SeasonClosetConfig>& schema);

    std::string defaultSection;
    // Section name to the episode from which it is open.
    std::map<std::string, int> unlocks;
  };

  struct PlayerInfo {
    std::vector<std::string> body;
    std::vector<std::string> hair;
    std::vector<std::string> clothes1;
    std::vector<std::string> clothes2;
  };

  static void Describe(Schema<BookInfo>& schema);

  std::string tag;
  std::string version;
  // Included before each episode runs.
  std::vector<std::string> modules;
  AvatarConfig myAvatar;
  std::vector<TidemateDefinition> avatarsInfo;
  // Item key to gems, where the remote prices are silent.
  std::optional<std::map<std::string, int>> closetPrices;
  // Item key to section name, for the items that only a reward releases.
  OrderedMap<std::string, std::string> closetQuestLock;
  // Named sets of item keys, against which the story tests the outfit worn.
  std::map<std::string, std::vector<std::string>> closetGroups;
  OrderedMap<std::string, ClosetEvent> closetEvents;
  std::optional<std::vector<std::string>> closetNewItems;
  SeasonClosetConfig closetConfig;
  // Property name to item key to value.
  std::map<std::string, std::map<std::string, std::string>> closetProperties;
};

}  // namespace tidemates
