#include "story/player/narrative_canvas.h"

namespace tidemates {

REGISTER_COMPONENT(NarrativeCanvas);

}  // namespace tidemates
