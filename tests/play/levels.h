// The small levels that the level-play tests share.
#pragma once

#include "play_fixture.h"

// One cannon at (3, 10) firing right; mirrors at (3, 7) and (8, 7) would send
// its beam back into its own side once a mirror stands at (8, 10). That
// mirror waits at (8, 11), with player 1 below it at (8, 12) by default:
// one push up wins the level.
TestLevel pushMirrorLevel(int playerX = 8, int playerY = 12);

// The same loop, closed by itself: a turnable mirror with automatic speed 1
// at (8, 10) first sends the beam down column 8 and turns in frame 12, which
// sends it round into the cannon; the cannon falls in frame 17.
TestLevel turningMirrorLevel(int playerX, int playerY);
