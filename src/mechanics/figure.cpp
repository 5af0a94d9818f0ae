/*
 * Counts nested redraws and takes player 1's figure off the screen at most once until the
 * outermost one ends. The clear functions toggle it off when a rectangle about to be drawn touches
 * it; the end that brings the count to zero toggles it back.
 */
#include "mechanics/figure.h"

#include "mechanics/drawing.h"
#include "model/board.h"
#include "platform/platform.h"

namespace {

int openRedraws = 0;
bool figureTakenAway = false;

// Where togglePlayerSprite draws the figure.
bool figureOverlaps(int px, int py, int width, int height) {
    const Player& p = players[1];
    if (p.sprite == nullptr) return false;
    // With x 3, dx 1 and step 5 this gives 60 + 8 - 20 = 48; a negative result wraps to a large
    // value and so overlaps no tile.
    const int fx = static_cast<uint16_t>(20 * p.x + 2 * p.dx * (p.step - 1) - 20);
    const int fy = static_cast<uint16_t>(20 * p.y + 2 * p.dy * (p.step - 1) - 20);
    return px < fx + p.sprite->width && fx < px + width && py < fy + p.sprite->height && fy < py + height;
}

}  // namespace

void beginFigureRedraw() { ++openRedraws; }

void endFigureRedraw() {
    if (openRedraws > 0) --openRedraws;
    if (openRedraws == 0 && figureTakenAway) {
        togglePlayerSprite();
        figureTakenAway = false;
    }
}

void clearFigureFrom(int px, int py, int width, int height) {
    if (openRedraws == 0 || figureTakenAway || !figureOverlaps(px, py, width, height)) return;
    togglePlayerSprite();
    figureTakenAway = true;
}

void clearFigureFromTile(int x, int y) { clearFigureFrom(20 * x - 20, 20 * y - 20, 20, 20); }

void drawCellKeepingFigure(int x, int y, uint16_t value, int frame) {
    clearFigureFromTile(x, y);
    drawCell(x, y, value, frame);
}
