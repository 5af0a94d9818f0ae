// Draws the whole set of the game's pictures from the sources in the
// pictures folder, and checks it against what the game loads.
#pragma once

#include <string>

#include "tiles.h"

// Reads the palette and the text pictures in `picturesDir` and draws every
// picture. Returns false (with a message) when a source is faulty or the set
// differs from the names the game loads, or a picture has the wrong size.
bool drawPictureSet(const std::string& picturesDir, PictureSet& out, std::string& error);
