// The level editor's entry.
#pragma once

#include <cstdint>
#include <string>

// Edits the level set `setName` starting at `levelNumber`; both may be changed
// by the editor. Returns when the user leaves the editor.
void editLevelSet(std::string& setName, uint16_t& levelNumber);
