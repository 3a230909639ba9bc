// Plays a script of one's own in the real story scene, in the place of an episode, without a launch or a download.
#pragma once

#include <string>

namespace tidemates::test {

// Starts the app if need be, and mounts the book as the current one, without the episodes replaced before.
void UseBook(const std::string& book);
// Of the current book. `script` is what follows the header of the start node.
void ReplaceEpisode(int episode, const std::string& script);
// Opens the story scene at once, as a relaunch would: an autosave is taken up.
void OpenEpisode(int episode, const std::string& variant = {});

}  // namespace tidemates::test
