// The title picture "menu": the frame of the main menu. The menu draws it by
// exclusive-or on its black screen with the top-left corner at (220, 59), so
// every pixel left 0 stays black; it then writes its entries centred on
// x = 320, lays glass tiles between them, puts the cursor arrows into the
// stone pillars at its sides, and draws the level preview into the window
// at the bottom.
#pragma once

#include <string>

#include "text_pictures.h"
#include "tiles.h"

constexpr int titleWidth = 200;    // screen columns 220..419
constexpr int titleHeight = 381;   // screen rows 59..439

bool drawTitlePicture(const TextGrid& lettering, const PictureSet& tiles, Picture& out, std::string& error);
