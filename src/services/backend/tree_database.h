// The realtime database: one JSON tree addressed by '/'-separated paths.
#pragma once

#include <string>

#include "engine/async/future.h"
#include "engine/base/json.h"
#include "services/result.h"

namespace tidemates::services {

// Keys are case-sensitive and hold none of ".$#[]". Null, empty objects and empty lists are not stored. An object whose
// keys are mostly 0, 1, 2... reads back as a list, with null in its gaps.
class TreeDatabase {
 public:
  virtual ~TreeDatabase() = default;

  // Null when the node does not exist. Keys come sorted: whole numbers first by value, then texts.
  virtual Future<Result<Json>> Read(std::string path) = 0;
  // Replaces the node.
  virtual Future<Status> Set(std::string path, Json value) = 0;
  // Sets each member of `changes` and leaves the rest, all or nothing. Its keys are paths below `path`, with or without
  // a leading "/"; none may lie inside another.
  virtual Future<Status> Update(std::string path, Json changes) = 0;
  virtual Future<Status> Remove(std::string path) = 0;
};

}  // namespace tidemates::services
