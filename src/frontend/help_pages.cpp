/*
 * Shows the help as a loop over numbered pages: the screen is cleared, a small scene is set up in
 * the game's own board and beamGrid, the text is printed over it, and waitOnPage animates the
 * scene until a new key comes. The scenes overwrite the shared board without keeping its old
 * content, so a level in it is lost. Pages 6 and 7 move: page 6 by changing cells and tracing
 * their beams again, page 7 by sprites drawn over the board.
 */
#include "frontend/help_pages.h"

#include <cstdint>
#include <string>

#include "frontend/help_texts.h"
#include "mechanics/beams.h"
#include "mechanics/level_changes.h"
#include "play/drawing.h"
#include "play/level_screen.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t grey = 0xBBBBBB;
constexpr int lastHelpPage = 9;

struct Piece { int x, y, kind; };
struct Beam { int x, y; uint8_t direction; };
// The separator row is also the first row drawn, so pieces and beams have to lie below it. It is a
// fixed number and does not follow the length of the page's text.
struct Demonstration {
    int separatorRow;   // 0: the page has none
    std::vector<Piece> pieces;
    std::vector<Beam> beams;
};

std::vector<Piece> row(int y, int fromX, int toX, int kind) {
    std::vector<Piece> out;
    for (int x = fromX; x <= toX; ++x) out.push_back({x, y, kind});
    return out;
}

std::vector<Piece> joined(std::vector<Piece> a, const std::vector<Piece>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each beam starts in the cell next to the piece that sends it: on page 1 the piece at (5, 18) has
// its beam start at (6, 18) going right. Pages 8 and 9 fall to the default and have no scene.
Demonstration demonstrationOf(int page) {
    switch (page) {
        case 1: return {16, {{5, 18, 4}, {25, 24, 1}, {12, 21, 5}}, {{6, 18, right}, {25, 23, up}}};
        case 2: return {12, {{5, 15, 4}, {27, 15, 13}, {27, 22, 12}}, {{6, 15, right}}};
        case 3:
            return {12,
                    {{5, 15, 4}, {23, 15, 21}, {23, 22, 23}, {14, 22, 15}, {11, 22, 22}, {27, 22, 18}, {27, 17, 24}},
                    {{6, 15, right}}};
        case 4: {
            std::vector<Piece> p = {{5, 19, 4},   {5, 20, 4},   {6, 19, 32},  {6, 20, 31},
                                    {16, 19, 22}, {16, 16, 21}, {11, 16, 29}, {26, 16, 30},
                                    {16, 23, 23}, {9, 23, 28},  {27, 23, 27}, {28, 23, 5}};
            std::vector<Piece> column;
            for (int y = 16; y <= 24; ++y) column.push_back({22, y, 33});
            return {15, joined(p, column), {{6, 19, right}, {6, 20, right}}};
        }
        case 5: {
            std::vector<Piece> p = {{5, 18, 4},   {16, 18, 11}, {14, 23, 15}, {10, 23, 35},
                                    {18, 23, 35}, {6, 22, 34},  {28, 18, 3},  {27, 19, 36},
                                    {25, 18, 36}, {23, 18, 37}, {24, 21, 37}};
            // The two rows of nine and the pieces at (10, 23) and (18, 23) close a ring of kind 35
            // around the piece at (14, 23), which leaves it columns 11 to 17 of row 23, as the
            // page's text says.
            return {16, joined(joined(p, row(22, 10, 18, 35)), row(24, 10, 18, 35)), {{6, 18, right}, {27, 18, left}}};
        }
        case 6:
            return {14, {{5, 19, 4}, {16, 19, 13}, {16, 22, 23}, {16, 17, 31}, {16, 15, 21}, {6, 22, 36}},
                    {{6, 19, right}}};
        case 7: return {15, {{9, 19, 41}, {22, 18, 39}, {23, 22, 40}, {10, 23, 38}}, {}};
        default: return {0, {}, {}};
    }
}

// Pieces left from the page before, or from a level, would otherwise stand in the new scene and
// bend its beams.
void clearBoardAndBeams() {
    for (auto& column : board)
        for (uint16_t& v : column) v = 0;
    for (auto& column : beamGrid)
        for (uint16_t& v : column) v = 0;
}

void showDemonstration(int page) {
    const Demonstration d = demonstrationOf(page);
    if (d.separatorRow == 0) return;
    clearBoardAndBeams();
    for (int x = 1; x <= lastPlayColumn; ++x) board[x][d.separatorRow] = kind::fixedStone;
    for (const Piece& p : d.pieces) board[p.x][p.y] = static_cast<uint16_t>(p.kind);
    drawBoardFrom(d.separatorRow);
    // Beams are traced only once all pieces are in the board, since their path depends on the
    // cells they meet.
    for (const Beam& b : d.beams) traceBeam(b.x, b.y, b.direction);
    showNotedCells();
    // The four stones start at the corners (180, 360), (420, 360), (180, 420) and (420, 420),
    // exactly where the first step of stepWanderingDemo takes them away again.
    if (page == 7)
        for (int i = 0; i < 4; ++i)
            drawSprite(static_cast<uint16_t>(i % 2 ? 420 : 180), static_cast<uint16_t>(i < 2 ? 360 : 420),
                       elementKinds[kind::pushStone].frames[0], drawXor);
}

void printIn(uint32_t colour, const std::string& text) {
    platform::setColour(colour);
    platform::printLine(text);
}

void printPageText(int page) {
    platform::setColour(white);
    platform::locateText(1, 73);
    platform::printLine("(" + std::to_string(page) + "/9)");
    platform::locateText(2, 1);
    const HelpPageText text = helpPageText(page);
    for (int b = 0; b < text.blockCount; ++b) {
        if (b > 0) printIn(grey, "");
        printIn(white, text.blocks[b].heading);
        printIn(grey, "");
        for (const char* line : text.blocks[b].lines) printIn(grey, line);
    }
    if (text.prompt) {
        printIn(grey, "");
        // The prompt has 27 characters, so from column 53 it ends in column 79 and stays within
        // the row.
        platform::locateText(platform::textRow(), 53);
        printIn(grey, "(bitte eine Taste druecken)");
    }
}

// A cell of the page-6 demonstration changes: its beams are taken away, it
// gets its new kind and picture, and the beams are pulled through it again.
void turnDemoCell(int x, int y, uint16_t newValue) {
    // The old beams must go while the cell still holds the kind that bent them; with the new value
    // already in place the erasing could follow another path.
    eraseBeam(x, y, 0, 0);
    board[x][y] = newValue;
    noteCell(x, y);
    traceBeam(x, y, 0);
    showNotedCells();
}

// Two-state cells flip by subtraction from the sum of both kinds: 27 - 13 = 14 and back, 63 - 31 =
// 32 and back. The cell at (16, 22) runs through 23, 24, 25, 26 and starts again. The tick wraps
// from 255 to 0, a multiple of every interval, so all four cells change on that step.
void stepTurningDemo(uint8_t tick) {
    if (tick % 12 == 0) turnDemoCell(16, 19, static_cast<uint16_t>(27 - kindOf(board[16][19])));
    if (tick % 19 == 0) turnDemoCell(16, 17, static_cast<uint16_t>(63 - kindOf(board[16][17])));
    if (tick % 7 == 0) {
        int k = kindOf(board[16][22]) + 1;
        if (k > 26) k = 23;
        turnDemoCell(16, 22, static_cast<uint16_t>(k));
    }
    if (tick % 15 == 0) {
        // The hole alternates between 36 and an empty 0. By the text of page 5 holes stop no beam,
        // so the cell is drawn alone and no beam is traced again.
        board[6][22] = static_cast<uint16_t>(36 - kindOf(board[6][22]));
        drawCell(6, 22, 255, 255);
    }
}

// Drawing the same picture twice with XOR restores what was under it, so the first call removes
// the stone. The old position must be exactly the one drawn last, or a ghost stays on the screen.
void moveStoneSprite(int fromX, int fromY, int toX, int toY) {
    const platform::Image* stone = elementKinds[kind::pushStone].frames[0];
    drawSprite(static_cast<uint16_t>(fromX), static_cast<uint16_t>(fromY), stone, drawXor);
    drawSprite(static_cast<uint16_t>(toX), static_cast<uint16_t>(toY), stone, drawXor);
}

// One round takes 240 steps of one pixel. The upper stone goes from x 180 to 420 and the lower one
// back, while the two side stones need only the first 60 steps and then rest. At step 240 all four
// corners hold a stone again, so the tick can return to 0 without a jump.
void stepWanderingDemo(uint8_t& tick) {
    ++tick;
    moveStoneSprite(179 + tick, 360, 180 + tick, 360);
    moveStoneSprite(421 - tick, 420, 420 - tick, 420);
    if (tick < 61) {
        moveStoneSprite(180, 421 - tick, 180, 420 - tick);
        moveStoneSprite(420, 359 + tick, 420, 360 + tick);
    }
    // Each frame lasts 8 steps; for the sixth value, 5, nothing is drawn and frame 4 stays. The
    // pixel positions are those of the scene's pieces at 20 pixels a cell: (9, 19) gives (8 * 20,
    // 18 * 20) = (160, 360).
    const int f = (tick / 8) % 6;
    if (f <= 4) {
        drawSprite(160, 360, elementKinds[kind::impulseRight].frames[f], drawTile);
        drawSprite(420, 340, elementKinds[kind::impulseDown].frames[f], drawTile);
        drawSprite(440, 420, elementKinds[kind::impulseLeft].frames[f], drawTile);
        drawSprite(180, 440, elementKinds[kind::impulseUp].frames[f], drawTile);
    }
    if (tick > 239) tick = 0;
}

// Runs the page's animation (pages 6 and 7) or just waits, until a key comes.
std::string waitOnPage(int page) {
    uint8_t tick = 0;
    double lastStep = platform::clockSeconds();
    for (;;) {
        const double now = platform::clockSeconds();
        if (page == 6 && now - lastStep > 0.1) {
            ++tick;
            stepTurningDemo(tick);
            // Counting from now instead of adding the interval means that a delay is not made up
            // by a burst of steps.
            lastStep = now;
        } else if (page == 7 && now - lastStep > 0.01) {
            stepWanderingDemo(tick);
            lastStep = now;
        }
        if (page != 6 && page != 7) platform::sleepMs(1);
        // A key still held from the page before repeats; only a new press
        // turns the page.
        const std::string key = platform::takeFreshKey();
        if (!key.empty()) return key;
        if (page == 6 || page == 7) platform::sleepMs(1);
    }
}

}  // namespace

void drawBoardFrom(int firstRow) {
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstRow; y <= lastPlayRow; ++y) drawCell(x, y, 255, 255);
}

void showHelp() {
    runMode = runHelp;
    int helpPage = 1;
    for (;;) {
        platform::clearScreen();
        while (!platform::takeKey().empty()) {
        }
        showDemonstration(helpPage);
        printPageText(helpPage);
        const std::string key = waitOnPage(helpPage);
        // Two keys go back, but not below page 1; the others go forward, so a key on page 9 gives
        // 10 and ends the loop. Escape and closing the window also change the number, which no
        // longer matters because the loop ends.
        if (key == "\xffH" || key == "\xffK") helpPage = helpPage > 1 ? helpPage - 1 : 1;
        else ++helpPage;
        if (key == "\x1b" || key == platform::windowCloseKey || helpPage > lastHelpPage) break;
    }
    // Set to runGame whatever the mode was before the help.
    runMode = runGame;
}
