// An engine header that includes one of the game.
#pragma once
#include "core/app/app.h"
