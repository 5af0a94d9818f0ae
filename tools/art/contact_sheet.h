// The contact sheet: every picture of the game enlarged and labelled with
// its name on one image, for reviewing the art.
#pragma once

#include <string>

#include "tiles.h"

// Lays out the pictures in the order the game loads them: the tiles of each
// kind with their frames, the figures, the miniatures and the title picture.
Picture contactSheet(const PictureSet& pictures, int scale);
