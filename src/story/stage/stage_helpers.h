// What the stage's commands share.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/clock.h"
#include "story/player/story_commands.h"

namespace tidemates {

enum class AvatarDress;
enum class ClosetSection;

// The tints of `TransitionFX::Start`.
inline constexpr int kPlainCover = 0;
inline constexpr int kBlackCover = 1;

// How long someone takes to walk off, and how long the stage waits for them.
inline constexpr Seconds kExitMove = 0.15s;
inline constexpr Seconds kExitWait = 0.25s;

const std::string& PlayingBook();

// For the log.
std::string AsJson(const Words& words);
// The word at `index`, when the story gave that many.
std::string WordOr(const Words& words, std::size_t index, std::string_view fallback = {});

// The localised text with its "\n" escapes as line breaks.
std::string TextOr(std::string_view key, std::string_view fallback);

// Redraws the player's avatar, if there is one, and gives the slot the dress.
void RedressPlayer(NarrativeCanvas& canvas, AvatarDress dress);
void RefreshPlayerSkin(NarrativeCanvas& canvas);
ClosetSection PlayerDressSection(const NarrativeCanvas& canvas);
// As in "partywear.3".
std::string WornItemKey(ClosetSection section);

// Of the on-stage pair and the off-screen voices.
void HideCastTexts(NarrativeCanvas& canvas);
// Shows the divider and the dialogue layer.
void ShowStage(NarrativeCanvas& canvas);

// Runs a command's routine, which calls `complete` itself. One that throws uncovers the screen and completes.
void RunStaged(NarrativeCanvas& canvas, Routine routine, Action complete);

}  // namespace tidemates
