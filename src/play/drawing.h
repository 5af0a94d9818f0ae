// Board drawing: the tile of a cell with its beam lines, and the pictures laid
// over the board by exclusive-or (pieces in motion, the figures). What to draw
// when is the level screen's (play/level_screen.h).
#pragma once

#include <cstdint>

namespace platform {
struct Image;
}

enum SpriteMode : int { drawTile = 1, drawXor = 2 };

// how 1: the empty tile opaquely, then the image blended by its alpha;
// how 2: the image XOR the screen; anything else draws nothing.
void drawSprite(uint16_t px, uint16_t py, const platform::Image* image, int how);
// Draws cell (x, y) showing `value` (255: the board's value there) with
// animation frame `frame` (0 or 255 normal, 1..4 that frame, else none).
void drawCell(int x, int y, uint16_t value, int frame);
// The small yellow T in a cell's top right corner: the cell turns or toggles
// by itself.
void drawAutomaticMark(int x, int y);
// A beam segment: a one-pixel red line across the tile, vertical or
// horizontal, drawn over whatever the tile shows.
void drawBeamSegment(int x, int y, bool vertical);
// Draws the segments of the beams that (x, y) holds, on the axes that its
// kind shows beams on (after the tile has been drawn).
void drawCellBeams(int x, int y);
// XOR-draws player 1's current picture where it stands or walks.
void togglePlayerSprite();
