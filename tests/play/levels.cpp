/*
 * Builds the two levels from one shared picture, with the loop's last mirror and the player's
 * start added as stored cells.
 */
#include "levels.h"

namespace {

std::vector<std::string> loopPicture() {
    return {
        "",           // row 5
        "",           // row 6
        "../....\\",  // row 7: mirrors at (3, 7) and (8, 7)
        "",           // row 8
        "",           // row 9
        "..>",        // row 10: the cannon at (3, 10)
    };
}

}  // namespace

TestLevel pushMirrorLevel(int playerX, int playerY) {
    TestLevel level;
    level.picture = loopPicture();
    level.cells = {{8, 11, 12}, {playerX, playerY, 5}};
    return level;
}

TestLevel turningMirrorLevel(int playerX, int playerY) {
    TestLevel level;
    level.picture = loopPicture();
    // 1 * 256 + 13 = 269: the automatic speed in the high byte, the turnable mirror in the low
    // one.
    level.cells = {{8, 10, 1 * 256 + 13}, {playerX, playerY, 5}};
    return level;
}
