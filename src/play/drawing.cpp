/*
 * Draws board cells, beams, editor marks and the player on a grid of 20 x 20 pixel cells, cell (x,
 * y) starting at pixel (20x - 20, 20y - 20). drawCell turns a board value into a picture through
 * elementKinds, hands it to drawSprite and then lays the marks over it. Beams are drawn by
 * separate calls from the beam bits, and the player is toggled by XOR instead of being drawn as a
 * tile.
 */
#include "play/drawing.h"

#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t editorMarkColour = 0xFFFFFF;
constexpr uint32_t autoMarkColour = 0xFFFF00;
constexpr uint32_t beamRed = 0xFF0000;
constexpr uint8_t vertical = up | down;
constexpr uint8_t horizontal = left | right;

// Frames 0 and 255 both mean the basic picture; a frame outside 0 to 4 other than 255 yields null.
const platform::Image* pictureFor(uint16_t value, int frame) {
    const ElementKind& k = elementKinds[kindOf(value)];
    if (frame == 0 || frame == 255) return k.frames[0];
    if (frame >= 1 && frame <= 4) return k.frames[frame];
    return nullptr;
}

bool onBoard(int x, int y) { return x >= 0 && x < boardColumns && y >= 0 && y < boardRows; }

// A small plus sign in the middle of the cell: here the editor paints.
void drawEditorMark(int x, int y) {
    platform::setColour(editorMarkColour);
    // The plus is centred on offset (9, 9) of the cell, the same lines on which the beams run.
    platform::drawLine(20 * x - 11, 20 * y - 13, 20 * x - 11, 20 * y - 9);
    platform::drawLine(20 * x - 13, 20 * y - 11, 20 * x - 9, 20 * y - 11);
}

}  // namespace

void drawAutomaticMark(int x, int y) {
    platform::setColour(autoMarkColour);
    platform::drawLine(20 * x - 6, 20 * y - 19, 20 * x - 2, 20 * y - 19);
    platform::drawLine(20 * x - 4, 20 * y - 18, 20 * x - 4, 20 * y - 16);
}

void drawBeamSegment(int x, int y, bool verticalSegment) {
    // The segment is red whatever colour the texts are printed in.
    const uint32_t textColour = platform::currentColour();
    platform::setColour(beamRed);
    if (verticalSegment)
        platform::drawLine(20 * x - 11, 20 * y - 20, 20 * x - 11, 20 * y - 1);
    else
        platform::drawLine(20 * x - 20, 20 * y - 11, 20 * x - 1, 20 * y - 11);
    platform::setColour(textColour);
}

void drawCellBeams(int x, int y) {
    const uint16_t bits = beamsAt(x, y);
    if (bits == 0) return;
    const uint8_t flags = elementKinds[kindOf(board[x][y])].tileFlags;
    // The kind decides for each direction whether a beam shows, so a crossing can draw both
    // segments.
    if ((bits & vertical) && (flags & verticalBeamShown)) drawBeamSegment(x, y, true);
    if ((bits & horizontal) && (flags & horizontalBeamShown)) drawBeamSegment(x, y, false);
}

void drawSprite(uint16_t px, uint16_t py, const platform::Image* image, int how) {
    if (how == drawTile) {
        platform::drawImageOverImage(elementKinds[kind::empty].frames[0], image, px, py);
    } else if (how == drawXor) {
        platform::drawImageXor(image, px, py);
    }
}

void drawCell(int x, int y, uint16_t value, int frame) {
    // 255 is a request for the cell's current value, so it must be resolved before the tests below
    // look at value.
    if (value == 255) {
        // Only cells of the board have a value to show.
        if (!onBoard(x, y)) return;
        value = board[x][y];
    }
    // Empty cells never cover the head-up strip of a game.
    if (runMode % 10 == 0 && value == 0 && y < 5) return;
    // All kinds past the regular ones share one picture. The value itself is replaced, so the mark
    // tests below see the substitute.
    if (kindOf(value) > lastRegularKind) value = lastRegularKind + 1;
    drawSprite(static_cast<uint16_t>(20 * x - 20), static_cast<uint16_t>(20 * y - 20), pictureFor(value, frame),
               drawTile);
    if (runMode == runEditor && value == 0 && (y > 4 || (x == 1 && y == 1))) drawEditorMark(x, y);
    if (runMode > 0 && value >= firstMarkedValue) drawAutomaticMark(x, y);
}

// Drawing the same sprite twice at the same place erases it, so call this before changing the
// player's position, direction, step or sprite, and again afterwards.
void togglePlayerSprite() {
    const Player& p = players[1];
    // Step 1 is the cell itself and each further step adds 2 pixels: x = 3, dx = 1, step = 4 gives
    // 60 + 6 - 20 = 46.
    int px = 20 * p.x + 2 * p.dx * (p.step - 1) - 20;
    int py = 20 * p.y + 2 * p.dy * (p.step - 1) - 20;
    drawSprite(static_cast<uint16_t>(px), static_cast<uint16_t>(py), p.sprite, drawXor);
}
