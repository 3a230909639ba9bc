// The registry of cast members, reached as `App::GetTidemates()`. It holds the cast of every book whose information has
// been read, and finds them by the names that stories use, in any case.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/cast/tidemate_definition.h"
#include "engine/scene/component.h"

namespace tidemates {

struct TidematesDefinition {
  std::string tag;
  std::string version;
  // In the order of addition. Entries never move, so pointers to them stay good.
  std::deque<TidemateDefinition> list;
};

class Tidemates : public Component {
 public:
  const TidematesDefinition& Definition() const { return definition_; }

  // A name that an earlier book defined keeps its first definition. False without a list.
  bool AddAvatarList(const std::optional<std::vector<TidemateDefinition>>& new_avatars, std::string_view tag = {});
  bool SyncDictionary();

  // Null for "player", "none" and "..._unknown", and with a warning for any other name that is not in the cast.
  const TidemateDefinition* GetByName(std::string_view tidemate_name) const;
  const TidemateDefinition* GetByNameNoLog(std::string_view tidemate_name) const;

  // `group` is exactly "all", "girl" or "boy".
  bool IsInGroup(std::string_view tidemate_name, std::string_view group) const;
  // The lower-case names of "all", "girl(s)" or "boy(s)"; any other word stands for itself.
  std::vector<std::string> GetGroupList(std::string_view group) const;
  // The name to display: a member's, the player's, or a literal one written "**name". Otherwise "?".
  std::string GetInGameName(std::string_view tidemate_name) const;

 private:
  TidematesDefinition definition_;
  std::map<std::string, const TidemateDefinition*> dicTidemates_;
};

}  // namespace tidemates
