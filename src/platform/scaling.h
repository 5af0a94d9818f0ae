// Where the 640 x 480 picture sits in a window of any size: scaled by the
// largest whole multiple that fits, centred, with black bars around it.
#pragma once

namespace platform::detail {

struct PictureRect {
    int x, y, width, height;
};

// The picture's place in a drawable area of outWidth x outHeight pixels. An
// area smaller than the picture shows it shrunk to fit.
PictureRect fitPicture(int outWidth, int outHeight);

// The picture pixel under drawable pixel (px, py); false (and -1, -1) on the
// bars around the picture.
bool pictureCoordinates(const PictureRect& picture, long long px, long long py, int& x, int& y);

}  // namespace platform::detail
