// Painting with the mouse, the cursor, the time and the automatic speeds,
// clearing the playfield and the key help page.
#include <gtest/gtest.h>

#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "editor_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

constexpr int left = 1, right = 2, middle = 4;

class EditingTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeSet("abc.lev", 2);
        openForEditing("abc.lev", 1);
    }
};

TEST_F(EditingTest, MouseCellsFromPixels) {
    EXPECT_EQ(mouseCell(-1), 0);
    EXPECT_EQ(mouseCell(0), 1);
    EXPECT_EQ(mouseCell(19), 1);
    EXPECT_EQ(mouseCell(20), 2);
    EXPECT_EQ(mouseCell(639), 32);
}

TEST_F(EditingTest, LeftClickChoosesKindsOnlyAndPaintsTheChoice) {
    handleMouse(10, 1, left);   // an empty palette cell
    EXPECT_EQ(cursorX, 1);
    EXPECT_EQ(cursorY, 1);
    handleMouse(3, 3, left);    // row 3 is never filled
    EXPECT_EQ(cursorY, 1);
    handleMouse(20, 2, left);   // kind 30, the fixed stone
    EXPECT_EQ(cursorX, 20);
    EXPECT_EQ(cursorY, 2);
    handleMouse(9, 14, left);
    EXPECT_EQ(board[9][14], 30);
    EXPECT_EQ(cursorX, 20);   // the cursor stays on the palette
    EXPECT_TRUE(statusShows("Zeit: 101"));

    // (1, 1) is the eraser.
    handleMouse(1, 1, left);
    EXPECT_EQ(cursorX, 1);
    EXPECT_EQ(cursorY, 1);
    handleMouse(9, 14, left);
    handleMouse(1, 5, left);   // level 1's stone
    EXPECT_EQ(board[9][14], 0);
    EXPECT_EQ(board[1][5], 0);

    // Buttons together, or no playfield cell, paint nothing.
    handleMouse(2, 1, left);
    handleMouse(9, 15, left | right);
    handleMouse(9, 4, left);
    handleMouse(33, 10, left);
    EXPECT_EQ(board[9][15], 0);
    EXPECT_EQ(board[9][4], 30);
}

TEST_F(EditingTest, WithTheCursorOnThePlayfieldTheLeftButtonPaintsNothing) {
    handleMouse(20, 2, left);
    handleMouse(6, 8, right);
    EXPECT_EQ(cursorX, 6);
    EXPECT_EQ(cursorY, 8);
    EXPECT_TRUE(statusShows("Drehung: 0"));
    handleMouse(7, 8, left);
    EXPECT_EQ(board[7][8], 0);
    // The right button never leaves the playfield.
    handleMouse(3, 2, right);
    EXPECT_EQ(cursorY, 8);
}

TEST_F(EditingTest, AShorterStatusTextLeavesNoTailOfALongerOne) {
    board[6][8] = 12 * 256;
    handleMouse(6, 8, right);
    ASSERT_TRUE(statusShows("Drehung: 12"));
    timeLeft = 40;
    handleMouse(20, 2, left);
    handleMouse(7, 8, left);
    // Without the blanks this would read "Zeit: 402".
    EXPECT_TRUE(statusShows("Zeit: 40"));
}

TEST_F(EditingTest, MiddleButtonFillsTheRectangleToWhereItIsLetGo) {
    handleMouse(26, 2, left);   // kind 36, the hole
    // Pressed on (30, 20), let go over palette row 2 at column 31: the row is
    // clamped to 5.
    platform::headless::setMouse(pixelOf(31), pixelOf(2), 0);
    EXPECT_EQ(handleMouse(30, 20, middle), EditorStep::keepEditing);
    for (int x = 28; x <= 33; ++x)
        for (int y = 4; y <= 21; ++y) {
            const bool inside = x >= 30 && x <= 31 && y >= 5 && y <= 20;
            if (y == 4 || x == 33) continue;   // the border
            EXPECT_EQ(board[x][y] == 36, inside) << x << "," << y;
        }
}

TEST_F(EditingTest, ADragThatLeavesTheWindowEndsAtTheLastCellInside) {
    handleMouse(20, 2, left);
    // The pointer is outside as the button is let go: no position, no buttons.
    platform::headless::setMouse(-1, -1, 0);
    handleMouse(5, 6, middle);
    EXPECT_EQ(board[5][6], 30);
    EXPECT_EQ(board[1][5], 27);   // not filled towards the top-left corner
    int painted = 0;
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) painted += board[x][y] == 30;
    EXPECT_EQ(painted, 1);
}

TEST_F(EditingTest, TheCloseButtonStopsAFillAndLeavesTheEditor) {
    handleMouse(20, 2, left);
    type("xN");   // dropped
    press(platform::windowCloseKey);
    press("y");
    EXPECT_EQ(fillRectangle(10, 10, 12, 12, 30), EditorStep::leaveEditor);
    int painted = 0;
    for (int x = 10; x <= 12; ++x)
        for (int y = 10; y <= 12; ++y) painted += board[x][y] == 30;
    EXPECT_EQ(painted, 3);
    EXPECT_EQ(platform::takeKey(), "y");
}

TEST_F(EditingTest, PlusAndMinusOnThePaletteChangeTheTimeWithinItsLimits) {
    const struct {
        int16_t from;
        const char* key;
        int16_t to;
    } cases[] = {{990, "+", 995}, {995, "+", 995}, {25, "-", 20}, {20, "-", 20}, {22, "-", 17}, {0, "+", 5}};
    for (const auto& c : cases) {
        timeLeft = c.from;
        handleKey(c.key);
        EXPECT_EQ(timeLeft, c.to) << c.from << c.key;
    }
    timeLeft = 990;
    handleKey("+");
    EXPECT_TRUE(statusShows("Zeit: 995"));
}

TEST_F(EditingTest, PlusAndMinusOnAPlayfieldCellChangeItsAutomaticSpeed) {
    board[3][9] = 30;            // fixed stone: nothing to turn
    board[4][9] = 0;             // empty: toggles into a hole
    board[5][9] = 13 + 99 * 256; // turnable mirror at the highest speed
    board[6][9] = 36 + 1 * 256;  // hole with speed 1
    board[7][9] = 30 + 2 * 256;  // a fixed stone that has a speed can lose it
    const struct {
        int x;
        const char* key;
        uint16_t after;
    } cases[] = {{3, "+", 30}, {4, "+", 256}, {4, "-", 0}, {4, "-", 0}, {5, "+", 13 + 99 * 256},
                 {5, "-", 13 + 98 * 256}, {6, "-", 36}, {7, "-", 30 + 256}};
    for (const auto& c : cases) {
        handleMouse(c.x, 9, right);
        handleKey(c.key);
        EXPECT_EQ(board[c.x][9], c.after) << c.x << c.key;
    }
    handleMouse(4, 9, right);
    handleKey("+");
    EXPECT_TRUE(statusShows("Drehung: 1"));
    EXPECT_EQ(timeLeft, 101);   // the time is left alone
}

TEST_F(EditingTest, CursorKeysWalkThePaletteKinds) {
    const struct {
        int x, y;
        const char* key;
        int toX, toY;
    } cases[] = {
        {6, 1, "\xffM", 1, 1},  {1, 1, "\xffK", 6, 1},  {1, 2, "\xffH", 1, 2},   {5, 2, "\xffP", 5, 2},
        {1, 1, "\xffP", 1, 2},  {3, 2, "\xffH", 3, 1},  {1, 2, "\xffK", 31, 2},  {31, 2, "\xffM", 1, 2},
        {2, 1, "\xffM", 3, 1},  {4, 2, "\xffK", 3, 2},
    };
    for (const auto& c : cases) {
        cursorX = static_cast<uint8_t>(c.x);
        cursorY = static_cast<uint8_t>(c.y);
        handleKey(c.key);
        EXPECT_EQ(cursorX, c.toX) << c.x << "," << c.y;
        EXPECT_EQ(cursorY, c.toY) << c.x << "," << c.y;
    }
    // On the playfield the cursor keys do nothing.
    handleMouse(8, 8, right);
    for (const char* key : {"\xffK", "\xffM", "\xffH", "\xffP"}) handleKey(key);
    EXPECT_EQ(cursorX, 8);
    EXPECT_EQ(cursorY, 8);
}

TEST_F(EditingTest, TheCursorBoxIsRedAndGoesWithTheCursor) {
    const auto pixel = [](int x, int y) { return screenPixels()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF; };
    handleMouse(8, 10, right);
    EXPECT_EQ(pixel(140, 180), 0xFF0000u);   // corners of cell (8, 10)
    EXPECT_EQ(pixel(159, 199), 0xFF0000u);
    handleMouse(9, 10, right);
    EXPECT_NE(pixel(140, 180), 0xFF0000u);
    EXPECT_EQ(pixel(160, 180), 0xFF0000u);
}

TEST_F(EditingTest, NClearsThePlayfieldAndPutsTheCursorOnTheEraser) {
    handleMouse(7, 7, right);
    handleKey("n");   // only the capital letter clears
    EXPECT_EQ(board[1][5], 27);
    handleKey("N");
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) ASSERT_EQ(board[x][y], 0) << x << "," << y;
    EXPECT_EQ(board[1][2], 11);   // the palette stays
    EXPECT_EQ(board[1][4], 30);   // and so does the border
    EXPECT_EQ(cursorX, 1);
    EXPECT_EQ(cursorY, 1);
    EXPECT_EQ(timeLeft, 101);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, 2 Level");
    EXPECT_EQ(storedLevel("abc.lev", 1).cells[0], 27);   // the set is not touched
}

TEST_F(EditingTest, TheHelpPageWaitsForAKeyAndPutsTheScreenBack) {
    handleMouse(5, 9, right);
    const std::vector<uint32_t> before = screenPixels();
    const int waits = platform::headless::keyWaits();
    press("x");
    handleKey("h");
    EXPECT_EQ(platform::headless::keyWaits(), waits + 1);
    EXPECT_TRUE(platform::takeKey().empty());   // the key that closed it
    EXPECT_EQ(screenPixels(), before);
}

TEST_F(EditingTest, TheLoopLeavesTheSetOnEscapeAndTheEditorOnTheCloseButton) {
    // The cleared level is not saved: leaving asks, and "j" lets it go.
    press("N");
    press(escapeKey);
    type("j\r");
    press("N");
    EXPECT_EQ(runEditingLoop(), EditorStep::leaveSet);
    EXPECT_EQ(board[1][5], 0);
    EXPECT_EQ(platform::takeKey(), "N");
    press(platform::windowCloseKey);
    type("j\r");
    EXPECT_EQ(runEditingLoop(), EditorStep::leaveEditor);
}

TEST_F(EditingTest, TheLoopPaintsWhereTheMouseHoldsTheLeftButton) {
    handleMouse(20, 2, left);
    platform::headless::setMouse(pixelOf(12), pixelOf(17), left);
    press("x");
    press(escapeKey);
    type("j\r");
    EXPECT_EQ(runEditingLoop(), EditorStep::leaveSet);
    EXPECT_EQ(board[12][17], 30);
}

}  // namespace
