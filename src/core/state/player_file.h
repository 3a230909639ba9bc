// The player's encrypted JSON files in the folder "Data", such as "savegame.dat".
#pragma once

#include <optional>
#include <string_view>

#include "engine/base/json.h"

namespace tidemates::PlayerFile {

// Hundreds of times a long game's save. More is damage, which would stall the game at every later save.
inline constexpr std::size_t kMaxBytes = 8 << 20;

bool Exists(std::string_view name);

// The file's JSON, encrypted or plain; nothing when it is missing or empty. A file that cannot be read, or does not
// hold a value of the `expected` type, is set aside, so the next write does not destroy it.
std::optional<Json> Read(std::string_view name, Json::value_t expected = Json::value_t::object);

// Replaces the file whole or not at all, in the frame's commit.
bool Write(std::string_view name, const Json& content);
// Whether the last content given to `Write` is on disk.
bool Written(std::string_view name);

}  // namespace tidemates::PlayerFile
