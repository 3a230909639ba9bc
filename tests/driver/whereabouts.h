// The places from which a player can go on playing. Every other screen has to lead back to one of them.
#pragma once

namespace tidemates::driver {

// With nothing in front of it.
bool AtHome();
bool AtStoryLine();
bool AtStoryChoice();
// A scene opened with --scene, which leads nowhere.
bool InToolScene();

}  // namespace tidemates::driver
