// The game's music module, composed in glanz.cpp.
#pragma once

#include <string>
#include <vector>

#include "impulse_module.h"

// The whole module; `problems` lists what could not be read in the score
// (empty when all is well).
it::Module composeGlanz(std::vector<std::string>& problems);
