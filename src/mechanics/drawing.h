// Board drawing: tiles are drawn cell by cell where something changes; pieces
// in motion and the figures are laid over them by exclusive-or.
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
// XOR-draws player 1's current picture where it stands or walks.
void togglePlayerSprite();
