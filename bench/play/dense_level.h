// A dense worst-case level for measuring frame work: sixteen cannons firing
// into a field of turning half-transparent mirrors, mirrors and triangles,
// and holes that open and close, 600 automatic cells in all. A seventeenth
// cannon, walled in, keeps the level from being won.
#pragma once

#include <string>

// Writes the dense level as level 1 of "level/" + setName, and a calm level
// (one cannon, nothing moving) as level 2.
void writeBenchLevels(const std::string& setName);
