// quarz-art-board: draws a board with every kind through the game's own
// drawing code (headless), with beams, the two figures standing and walking
// over the floor by exclusive-or, and the editor's marks, and saves the
// screen as a BMP for review. With --menu it draws the main menu's frame the
// way the menu lays it out instead.
//
//   quarz-art-board PICTURE_DIR OUT.bmp [--menu]
#include <cstdio>
#include <string>

#include "frontend/sprites.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

void beamSegment(int x, int y, bool vertical) {
    platform::setColour(0xFF0000);
    if (vertical) platform::drawLine(20 * x - 11, 20 * y - 20, 20 * x - 11, 20 * y - 1);
    else platform::drawLine(20 * x - 20, 20 * y - 11, 20 * x - 1, 20 * y - 11);
}

void drawEveryKind() {
    runMode = runGame;
    clearBoardState();
    for (int x = 1; x <= 32; ++x)
        for (int y = 1; y <= 24; ++y) board[x][y] = 0;
    for (int x = 1; x <= 32; ++x) board[x][4] = board[x][24] = kind::fixedStone;
    // Every kind in rows 6 and 8, two cells apart, then its frames below it.
    for (int k = 0; k <= 42; ++k) {
        int x = 1 + (k % 16) * 2, y = 6 + (k / 16) * 6;
        board[x][y] = static_cast<uint16_t>(k);
        for (int f = 1; f <= 4; ++f)
            if (elementKinds[k].frameMode != 0 || k == 0) board[x + (f > 2)][y + 1 + (f - 1) % 2 + 1] = 0;
    }
    board[31][18] = 100;   // no such kind: the error tile
    for (int x = 1; x <= 32; ++x)
        for (int y = 1; y <= 24; ++y) drawCell(x, y, 255, 255);
    for (int k = 0; k <= 42; ++k) {
        int x = 1 + (k % 16) * 2, y = 6 + (k / 16) * 6;
        if (elementKinds[k].frameMode == 0 && k != 0) continue;
        for (int f = 1; f <= 4; ++f) drawCell(x + (f - 1) / 2, y + 2 + (f - 1) % 2, static_cast<uint16_t>(k), f);
    }
    // A beam along row 21 through a mirror onto a cannon, and a crossing.
    for (int x = 2; x <= 12; ++x) beamSegment(x, 21, false);
    board[13][21] = 12;
    drawCell(13, 21, 255, 255);
    for (int y = 19; y <= 20; ++y) beamSegment(13, y, true);
    board[13][18] = 1;
    drawCell(13, 18, 255, 255);
    beamSegment(7, 20, true), beamSegment(7, 22, true), beamSegment(7, 21, true);
    board[20][21] = kind::transparentBlock;
    drawCell(20, 21, 255, 255);
    for (int x = 15; x <= 25; ++x) beamSegment(x, 21, false);
    board[26][21] = 34;
    drawCell(26, 21, 255, 255);
    // The figures by exclusive-or: standing, and walking between cells.
    platform::drawImageXor(players[1].sprites[2][0], 20 * 16 - 20, 20 * 22 - 20);
    platform::drawImageXor(players[2].sprites[2][0], 20 * 18 - 20, 20 * 22 - 20);
    platform::drawImageXor(players[1].sprites[4][2], 20 * 20 - 20 + 8, 20 * 23 - 20);
    platform::drawImageXor(players[2].sprites[3][4], 20 * 24 - 20 - 6, 20 * 23 - 20);
    // A piece gliding over the floor, by exclusive-or as well.
    platform::drawImageXor(elementKinds[27].frames[0], 20 * 29 - 20 + 10, 20 * 23 - 20);
    platform::drawImageXor(elementKinds[13].frames[0], 20 * 29 - 20, 20 * 22 - 20 + 10);
    // The editor's marks.
    runMode = runEditor;
    drawCell(31, 22, 0, 255);
    drawCell(32, 22, 3 * 256 + 13, 255);
    drawCell(30, 22, 2 * 256 + 36, 255);
    platform::setColour(0xFFFFFF);
    platform::drawString8(8, 8, "every kind 0-42, frames 1-4 below the animated ones; kind 100 at (31,18)");
}

void drawMenuFrame() {
    runMode = runGame;
    clearBoardState();
    platform::clearScreen();
    platform::drawImageXor(menuImage, 220, 59);
    platform::setColour(0xFFFFFF);
    platform::drawString8(268, 202, "Einstellungen");
    platform::drawString8(264, 242, "Spielanleitung");
    platform::drawString8(268, 282, "Spiel beenden");
    for (int row = 6; row <= 14; row += 2)
        for (int x = 13; x <= 20; ++x) drawCell(x, row, kind::transparentBlock, 255);
    // A small level as the preview.
    for (int x = 1; x <= 32; ++x) board[x][5] = board[x][24] = kind::fixedStone;
    for (int y = 5; y <= 24; ++y) board[1][y] = board[32][y] = kind::fixedStone;
    for (int k = 0; k <= 42; ++k) board[3 + (k % 14) * 2][8 + (k / 14) * 4] = static_cast<uint16_t>(k);
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y)
            platform::drawImageXor(elementKinds[board[x][y] & 63].smallImage, 235 + 5 * x, 295 + 5 * y);
    std::string start = "Start Level 1", set = "Set Anfang";
    platform::drawString8(320 - 4 * static_cast<int>(start.size()), 82, start);
    platform::drawString8(320 - 4 * static_cast<int>(set.size()), 122, set);
    platform::drawString8(268, 162, "Modus: leicht");
    drawCell(12, 5, kind::impulseRight, 0);
    drawCell(21, 5, kind::impulseLeft, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quarz-art-board PICTURE_DIR OUT.bmp [--menu]\n");
        return 2;
    }
    platform::start(platform::Backend::headless);
    if (!platform::openScreen(32)) return 1;
    clearCatalogue();
    fillCatalogue();
    graphicsDir = std::string(argv[1]) + "/";
    loadAllPictures();
    if (argc > 3 && std::string(argv[3]) == "--menu") drawMenuFrame();
    else drawEveryKind();
    bool ok = platform::headless::saveScreenBmp(argv[2]);
    releasePictures();
    platform::shutdown();
    return ok ? 0 : 1;
}
