#include "online/backend/progress_check.h"

#include <algorithm>

#include "core/state/game.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {
ProgressVerdict JudgeProgress(const LocalProgress& local, const Json& progress) {
  using enum ProgressVerdict;
  if (progress.is_null()) return KeepLocal;
  if (local.timestamp == 0) return TakeCloud;

  const bool same = SameSave(local, progress);
  if (local.switched_account) return same ? InStep : AskPlayer;
  if (Member(progress, "adminoverwrite") == true) return ForceCloud;
  if (same) return InStep;
  if (CloudTimestamp(progress) > local.timestamp || local.owed_by_cloud) return AskPlayer;
  // Quitting leaves the last save without its upload, and that is no conflict. But a cloud save that this device did
  // not send, nor load, comes from another device, whose purchases and play it holds: a later or equal time here, by
  // play offline or by a clock that runs ahead, is no reason to drop them unasked.
  return SeenHere(local.uploaded, progress) ? KeepLocal : AskPlayer;
}

std::int64_t CloudTimestamp(const Json& progress) {
  const std::string text = AsText(Member(progress, "timestamp")).value_or("0");
  const std::optional<std::int64_t> seconds = ParseInt64(text);
  if (!seconds) Log::Error("--- The cloud timestamp \"{}\" is not a whole number", text);
  return seconds.value_or(0);
}

std::string SaveMark(std::string_view save_id, std::int64_t timestamp) {
  return save_id.empty() ? std::to_string(timestamp) : std::string(save_id);
}

std::string CloudMark(const Json& progress) {
  return SaveMark(AsText(Member(progress, "saveid")).value_or(""), CloudTimestamp(progress));
}

bool SeenHere(const std::vector<std::string>& uploaded, const Json& progress) {
  return progress.is_object() && std::ranges::find(uploaded, CloudMark(progress)) != uploaded.end();
}

bool SaveOwns(std::string_view key) {
  return key == "vars" || std::ranges::find(Game::kTopNodes, key) != Game::kTopNodes.end();
}

Json OverNode(const Json& save, const Json& node) {
  Json whole = OthersIn(node);
  for (const auto& [key, value] : save.items()) {
    if (SaveOwns(key)) whole[key] = value;
  }
  return whole;
}

Json OthersIn(const Json& node) {
  Json others = Json::object();
  for (const auto& [key, value] : node.items()) {
    if (!SaveOwns(key)) others[key] = value;
  }
  return others;
}

bool SameSave(const LocalProgress& local, const Json& progress) {
  // A save from before identities, on either side, is judged by its time as it always was.
  const std::string cloud_id = AsText(Member(progress, "saveid")).value_or("");
  if (cloud_id.empty() || local.save_id.empty()) return CloudTimestamp(progress) == local.timestamp;
  return cloud_id == local.save_id;
}

}  // namespace tidemates
