/*
 * Gives the menu pages their blocking pause, centred text and arrow animation. The caller owns the
 * frame and timer and passes them in, so each page can animate its own arrows.
 */
#include "frontend/menu_frame.h"

#include "model/catalogue.h"
#include "platform/platform.h"
#include "play/drawing.h"

bool menuKeyHeld(int scanCode) { return platform::freshKeyHeld(scanCode); }
bool menuKeysHeld(int a, int b, int c) { return menuKeyHeld(a) || menuKeyHeld(b) || menuKeyHeld(c); }

void waitSeconds(double seconds) {
    const double t = platform::clockSeconds();
    while (platform::clockSeconds() < t + seconds) platform::sleepMs(1);
}

void drawCentred(int y, const std::string& text) {
    // Half of an 8-pixel character is 4, and 320 is the screen's middle: 13 characters start at
    // 320 - 52 = 268.
    platform::drawString8(320 - 4 * static_cast<int>(text.size()), y, text);
}

void drawMenuArrows(int row, uint8_t frame) {
    drawCell(12, row, kind::impulseRight, frame);
    drawCell(21, row, kind::impulseLeft, frame);
}

void eraseMenuArrows(int row) {
    drawCell(12, row, kind::fixedStone, 0);
    drawCell(21, row, kind::fixedStone, 0);
}

bool turnMenuArrows(uint8_t& frame, double& timer) {
    if (platform::clockSeconds() - timer <= 0.1) return false;
    // Frames run 0 to 4 and then start over.
    frame = frame > 3 ? 0 : frame + 1;
    // Restarting from the present time means a late call turns one frame and doesn't catch up on
    // missed ones.
    timer = platform::clockSeconds();
    return true;
}
