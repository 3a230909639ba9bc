// The rule that decides between the saved game on this device and its cloud copy.
//
// A save is known by its mark: the random identity that each written save carries in "progress"/"saveid", or, for a
// save from before identities, its timestamp. Marks say whether two saves are one and whether this device sent a save;
// the timestamps only say which of two different saves looks later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/json.h"

namespace tidemates {

enum class ProgressVerdict {
  InStep,
  KeepLocal,
  TakeCloud,
  // An operator has asked for it: the current book and the starter offer follow the cloud too.
  ForceCloud,
  AskPlayer,
};

struct LocalProgress {
  std::int64_t timestamp = 0;  // epoch seconds; 0 for a game that was never saved
  std::string save_id;         // empty for a save from before identities
  bool switched_account = false;
  // The marks of the saves that this device has sent to this user's cloud copy since the last one known to be there
  // (sent or loaded here), and that one, oldest first. Unless another device has written since, the cloud holds one of
  // them.
  std::vector<std::string> uploaded;
  // See `CloudSync::InDebt`.
  bool owed_by_cloud = false;
};

// `progress` is the cloud's "progress" node, null when there is none.
ProgressVerdict JudgeProgress(const LocalProgress& local, const Json& progress);
// 0 when it is missing or does not read.
std::int64_t CloudTimestamp(const Json& progress);
// The mark of a save: its identity, or its timestamp's text when it has none.
std::string SaveMark(std::string_view save_id, std::int64_t timestamp);
std::string CloudMark(const Json& progress);
// Whether the cloud's "progress" is that of the local save.
bool SameSave(const LocalProgress& local, const Json& progress);
// Whether the cloud holds a save that this device sent or loaded: one of the marks of `LocalProgress::uploaded`.
bool SeenHere(const std::vector<std::string>& uploaded, const Json& progress);

// The user's node is shared: an operator, a tester's tools and others keep values there beside the save. The save
// owns the top nodes of the saved game and the story variables ("vars"); every other key is theirs.
bool SaveOwns(std::string_view key);
// What a write of the whole node makes of `node`: the save's own keys as `save` holds them (a key that it lacks goes),
// every other key as `node` holds it.
Json OverNode(const Json& save, const Json& node);
// The keys of `node` that the save does not own.
Json OthersIn(const Json& node);

}  // namespace tidemates
