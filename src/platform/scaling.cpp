// Integer scaling keeps every game pixel a sharp square of equal size.
// See docs/decisions.md, "The picture scales by whole steps".
#include "platform/scaling.h"

#include <algorithm>

#include "platform/platform.h"

namespace platform::detail {

// Fits the picture into a drawable area and maps points of that area back to picture pixels. An
// area of 1300 x 1000 gives scale 2, so 1280 x 960 at (10, 20).
PictureRect fitPicture(int outWidth, int outHeight) {
    outWidth = std::max(outWidth, 1);
    outHeight = std::max(outHeight, 1);
    int scale = std::min(outWidth / screenWidth, outHeight / screenHeight);
    PictureRect r;
    if (scale >= 1) {
        r.width = screenWidth * scale;
        r.height = screenHeight * scale;
    } else {
        // The tighter side sets the width and the height follows from it: 320 x 200 gives 266 x
        // 199, while the floor of 1 keeps the later divisions by these sizes valid.
        r.width = std::max(1, std::min(outWidth, outHeight * screenWidth / screenHeight));
        r.height = std::max(1, r.width * screenHeight / screenWidth);
    }
    r.x = (outWidth - r.width) / 2;
    r.y = (outHeight - r.height) / 2;
    return r;
}

bool pictureCoordinates(const PictureRect& picture, long long px, long long py, int& x, int& y) {
    x = y = -1;
    if (px < picture.x || py < picture.y || px >= picture.x + picture.width || py >= picture.y + picture.height)
        return false;
    // The bounds test above keeps the offset below the width, so the result stays below
    // screenWidth.
    x = static_cast<int>((px - picture.x) * screenWidth / picture.width);
    y = static_cast<int>((py - picture.y) * screenHeight / picture.height);
    return true;
}

}  // namespace platform::detail
