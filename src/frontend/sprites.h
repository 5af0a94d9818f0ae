// The game's pictures: loaded once at start-up from "grafik/bmp/", released
// once at shutdown.
#pragma once

#include <string>

namespace platform {
struct Image;
}

extern platform::Image* menuImage;

// Creates an image from a BMP file; null when the file is missing or unreadable.
platform::Image* loadBitmap(const std::string& path);
// Loads the pictures of one catalogue kind (called as each record is read).
void loadKindPictures(int kind);
// Loads the hole frames of kind 0, both players' figures and the title picture.
void loadRemainingPictures();
// Loads everything: the catalogue must be filled already.
void loadAllPictures();
// Releases the players' sprites, then the catalogue's pictures and names.
void releasePictures();
