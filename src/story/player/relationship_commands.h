// The commands by which a story scores, pairs and sends away its cast.
#pragma once

namespace tidemates {

class NarrativeCanvas;

// Clears the affinity effects of the two on-stage slots, for a change of scene.
void RemoveAffinityGFX(NarrativeCanvas& canvas);

}  // namespace tidemates
