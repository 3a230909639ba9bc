/*
 * Picks the compiled story for an episode and tests that it can start. FindEpisodeProgram settles
 * on a path and its bytes, and WhyEpisodeCannotOpen parses those bytes and looks for the start
 * node, answering with a reason or with nothing. The overload that takes a book key runs both
 * steps on parameters of its own.
 */
#include "story/player/episode_program.h"

#include <fmt/format.h>

#include "core/app/app.h"
#include "engine/assets/resources.h"
#include "engine/base/error.h"
#include "home/catalogue/book_paths.h"
#include "story/player/narrative_canvas_params.h"
#include "story/runtime/program.h"

namespace tidemates {
std::optional<std::string> LoadProgramBytes(const std::string& path) {
  const auto resource = Resources::Find(path, ResourceKind::Bytes);
  return resource ? std::optional(resource->Read()) : std::nullopt;
}

EpisodeProgram FindEpisodeProgram(NarrativeCanvasParams& params, const TesselProgram* downloaded) {
  const std::string base = EpisodeProgramPath(params.bookKey, params.bookID, params.episodeID);
  if (downloaded) return {base + params.variant, downloaded->Serialize()};
  if (auto bytes = LoadProgramBytes(base + params.variant)) return {base + params.variant, std::move(bytes)};
  // With an empty variant the base path is the one that was just tried, so there is nothing else
  // to look for.
  if (params.variant.empty()) return {base, std::nullopt};

  Log::Warning("--- Not found narrative season {} episode {} variant {}, loading base version.", params.bookID,
               params.episodeID, params.variant);
  // Cleared in the caller's params, so whoever reads them next works with the base story that is
  // loaded here.
  params.variant.clear();
  return {base, LoadProgramBytes(base)};
}

std::optional<std::string> WhyEpisodeCannotOpen(const EpisodeProgram& program, int book_id, int episode) {
  if (!program.bytes) return fmt::format("there is no story '{}'", program.path);
  const std::string start = EpisodeNode(book_id, episode);
  try {
    if (TesselProgram::Parse(*program.bytes).GetProgram().Nodes.contains(start)) return std::nullopt;
  } catch (const std::exception& error) {
    return fmt::format("the story '{}' cannot be read: {}", program.path, error.what());
  }
  return fmt::format("the story '{}' has no node '{}' to start at", program.path, start);
}

// The try covers the whole body, so a failure while setting up the parameters also comes back as a
// reason.
std::optional<std::string> WhyEpisodeCannotOpen(const std::string& book_key, int episode) try {
  NarrativeCanvasParams params;
  params.SetupFromBookEpisode(book_key, episode);
  return WhyEpisodeCannotOpen(FindEpisodeProgram(params), params.bookID, episode);
} catch (const std::exception& error) {
  return error.what();
}

}  // namespace tidemates
