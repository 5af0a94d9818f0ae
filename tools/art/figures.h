// The players' figures: four facings of five walking frames and four seated
// figures for each of the two players, from the text pictures in
// pictures/figures.txt.
#pragma once

#include <map>
#include <string>

#include "text_pictures.h"
#include "tiles.h"

bool drawFigures(const std::map<std::string, TextGrid>& grids, PictureSet& out, std::string& error);
