// What a user's node must hold before its save replaces the one on this device: no more than half of what one write
// to the backend may hold, as each upload writes it whole; each part that the save owns in the shape that the game
// writes it, and each balance and count in its range (`AmountRange`, `kMaxBalance`). A node that
// fails is taken neither whole nor in part. The orders that "prefs" lists are weighed apart, by their merge, and the
// story variables as they are read.
#pragma once

#include <string>

#include "engine/base/json.h"

namespace tidemates {

// Why the node's save cannot be taken, naming the part; empty when it can.
std::string NodeFault(const Json& node);

// Whether a book's key is one the game could have written: lower-case letters, digits and "_", at most 64.
bool IsBookKey(std::string_view key);

}  // namespace tidemates
