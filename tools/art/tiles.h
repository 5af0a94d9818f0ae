// The tiles of the element kinds, drawn from shapes: every picture a base
// name stands for, with its turn or animation frames.
#pragma once

#include <map>
#include <string>

#include "picture.h"

using PictureSet = std::map<std::string, Picture>;

constexpr int tileSize = 20;

// Draws every tile picture of the catalogue (without figures and miniatures).
void drawTiles(PictureSet& out);
// The empty floor: opaque, near black.
Picture floorTile();
