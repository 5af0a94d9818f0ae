// Player 1's figure is drawn over the board by exclusive-or. Before a tile
// under it is redrawn the figure is taken away, and afterwards put back, so
// that its picture is not broken. Taking it away waits until something is
// about to be drawn where it stands: drawing elsewhere leaves it alone, and
// the screen ends up the same as if it had been taken away at once.
#pragma once

#include <cstdint>

// The start and the end of a redraw that keeps the figure whole.
void beginFigureRedraw();
void endFigureRedraw();

// To be called before drawing the pixel rectangle (px, py) .. (px + width - 1,
// py + height - 1) during such a redraw; takes the figure away if it is there.
void clearFigureFrom(int px, int py, int width, int height);
// The same for the tile of cell (x, y).
void clearFigureFromTile(int x, int y);
// drawCell, taking the figure away first when it stands on that tile during
// such a redraw.
void drawCellKeepingFigure(int x, int y, uint16_t value, int frame);
