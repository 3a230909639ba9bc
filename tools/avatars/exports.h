// What is made of a figure for a book. Each function orders its pictures from the figure's studio and returns the
// writer to run once they are developed.
#pragma once

#include <functional>

#include "tools/avatars/book_folder.h"
#include "tools/avatars/figure.h"

namespace tidemates::art {

using Writer = std::function<void(const BookFolder&)>;

// The layered model and its sprites.
Writer OrderLayeredAvatar(const Figure& figure);
// The skeleton (for the player, one for each body), its atlas and the atlas's pages.
Writer OrderSkeletalAvatar(const Figure& figure);
// The photo and the map icon; for a cast member also the name plate and the top bar's snapshots.
Writer OrderPortraits(const Figure& figure);
Writer OrderClosetIcons(const Figure& player);

}  // namespace tidemates::art
