// A header of core that includes one of another game folder.
#pragma once
#include "economy/store/popup_store.h"
