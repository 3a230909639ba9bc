// The realtime database: one JSON tree addressed by '/'-separated paths.
#pragma once

#include <string>

#include "engine/async/future.h"
#include "engine/base/json.h"
#include "services/result.h"

namespace tidemates::services {

// A value with its version tag: a text, opaque to the client, that changes whenever the value does. A node that does
// not exist reads as null, and has a tag of its own.
struct TaggedJson {
  Json value;
  std::string tag;
};

// What a write that names a tag came to: it landed, and `now` holds the value written and its new tag, which is empty
// when the database did not name it; or the node had changed since the tag was read, nothing was written, and `now`
// holds the value and tag that it has instead, or, when the refusal did not say, null and an empty tag.
struct TaggedWrite {
  bool written = false;
  TaggedJson now;
};

// The most that one write may hold, as the game's own backend takes it: its values (each a text, number or truth
// value), and the bytes of its body. The game's largest write, a user's whole node, is far smaller.
inline constexpr std::size_t kMaxValuesPerWrite = 50'000;
inline constexpr std::size_t kMaxBytesPerWrite = 4 << 20;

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

  // Conditional writes: a device that read a node may replace it only if nobody has changed it since.
  virtual Future<Result<TaggedJson>> ReadTagged(std::string path) = 0;
  // Replaces the node, or removes it when `value` is null, only while it still has `tag`. A change since then is no
  // failure but a `TaggedWrite` that was not written; a failure means that the outcome is unknown.
  virtual Future<Result<TaggedWrite>> SetIf(std::string path, Json value, std::string tag) = 0;
};

}  // namespace tidemates::services
