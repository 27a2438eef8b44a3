#pragma once
// The road segments: prefab builders for the five segment types of the cycle and for the
// starting segment. A segment runs along +z from its origin to its next-segment marker
// LOCALDOPROXIMOBLOCO; it carries its MapComponent, its MapDivision volume(s) and, in the
// cycle, its CarInstantiator with its idbloco and its two group markers ("CarsFrente" at
// the far end, "CarsBack" at the near end). Bridges stand over water tagged "agua".

#include "content/world/RoadLayout.h"
#include "engine/core/Engine.h"

namespace content {

eng::Prefab SegmentPrefab(road::SegmentType type);
// The segment the ride starts on: from z -100 to 200, no traffic, three division volumes.
eng::Prefab StartSegmentPrefab();

}  // namespace content
