// Where an episode's compiled story lies, and whether it can be played: the one test that an episode passes before the
// player pays for it, and again as the story scene opens it.
#pragma once

#include <optional>
#include <string>

namespace tidemates {

struct NarrativeCanvasParams;
struct TesselProgram;

struct EpisodeProgram {
  std::string path;
  std::optional<std::string> bytes;  // Empty when there is no such program.
};

// The bytes of the compiled story at `path` (without extension), if there is one.
std::optional<std::string> LoadProgramBytes(const std::string& path);

// The episode's program, or `downloaded` in its place. A variant without a program of its own is dropped from
// `params`.
EpisodeProgram FindEpisodeProgram(NarrativeCanvasParams& params, const TesselProgram* downloaded = nullptr);

// Why the episode's story cannot be played, for the log: it has no program, one that cannot be read, or one without
// the node that it starts at. Empty when it can be played.
std::optional<std::string> WhyEpisodeCannotOpen(const std::string& book_key, int episode);
std::optional<std::string> WhyEpisodeCannotOpen(const EpisodeProgram& program, int book_id, int episode);

}  // namespace tidemates
