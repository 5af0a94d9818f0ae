// The editor as a user meets it: from the set prompt through painting with
// the mouse and the keys to leaving, on the virtual clock, and then the level
// as the set file holds it.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "editor/editor_screen.h"
#include "editor_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

using WholeEditorTest = EditorTest;

constexpr int left = 1, right = 2, middle = 4;
// Palette cells: row 2, column k - 10 offers kind k.
constexpr int fixedStoneColumn = 20;   // kind 30
constexpr int mirrorColumn = 1;        // kind 11
constexpr uint16_t fixedStone = 30, mirror = 11;

TEST_F(WholeEditorTest, ANewSetIsPaintedByDragAndFillAndSaved) {
    User user;
    user.type("neu").key(enterKey).type("J").key(enterKey);
    // A row of fixed stones, painted by dragging with the left button.
    user.click(fixedStoneColumn, 2, left);
    user.mouseOn(3, 8, left).mouseOn(4, 8, left).mouseOn(5, 8, left).mouseOn(6, 8, left).mouseOn(6, 8, 0);
    // A block of mirrors, dragged open with the middle button.
    user.click(mirrorColumn, 2, left);
    user.mouseOn(10, 12, middle).mouseOn(11, 13, middle).mouseOn(12, 14, middle).mouseOn(12, 14, 0);
    // An empty cell that turns by itself, at speed 3.
    user.click(20, 20, right).key("+").key("+").key("+");
    // Neither a figure nor a cannon: saved all the same after two "j".
    user.key("s").type("j").key(enterKey).type("j").key(enterKey).key(enterKey).key(escapeKey).key(escapeKey);

    std::string setName;
    uint16_t level = 1;
    editLevelSet(setName, level);

    LevelPicture expected = emptyLevel(100);
    for (int x = 3; x <= 6; ++x) cell(expected, x, 8) = fixedStone;
    for (int x = 10; x <= 12; ++x)
        for (int y = 12; y <= 14; ++y) cell(expected, x, y) = mirror;
    cell(expected, 20, 20) = 3 * 256;
    EXPECT_EQ(storedLevel("neu.lev", 1), expected);
    EXPECT_EQ(storedLevelCount("neu.lev"), 1);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(runMode, runGame);
}

TEST_F(WholeEditorTest, ALoadedLevelIsErasedRetimedAndSavedAsANewOne) {
    writeSet("abc.lev", 2);   // level 2: time 102, stones at (2, 5) and (3, 8)
    const LevelPicture level2 = storedLevel("abc.lev", 2);
    User user;
    user.key(enterKey);   // the offered name
    user.key("l").key("2").key(enterKey);
    user.click(1, 1, left);   // the eraser
    user.mouseOn(2, 5, left).mouseOn(2, 6, left).mouseOn(3, 7, left).mouseOn(3, 8, left).mouseOn(3, 8, 0);
    user.key("+").key("+").key("-");
    user.key("s").key(backspaceKey).key("3").key(enterKey);
    user.key(platform::windowCloseKey);

    std::string setName = "abc";
    uint16_t level = 1;
    editLevelSet(setName, level);

    EXPECT_EQ(setName, "abc.lev");
    EXPECT_EQ(level, 3);
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 3 von 3");
    EXPECT_EQ(storedLevelCount("abc.lev"), 3);
    EXPECT_EQ(storedLevel("abc.lev", 2), level2);
    LevelPicture erased = level2;
    cell(erased, 2, 5) = 0;
    cell(erased, 3, 8) = 0;
    erased.time = 107;
    EXPECT_EQ(storedLevel("abc.lev", 3), erased);
    EXPECT_EQ(runMode, runGame);
}

TEST_F(WholeEditorTest, AFillReleasedOverThePaletteStopsAtTheTopRowAndEatsTheKeysTypedMeanwhile) {
    writeSet("abc.lev", 1);   // level 1: time 101, stones at (1, 5) and (2, 7)
    LevelPicture expected = storedLevel("abc.lev", 1);
    User user;
    user.key(enterKey);
    user.click(fixedStoneColumn, 2, left);
    // "N" typed during the drag would clear the playfield; the fill drops it.
    user.mouseOn(30, 20, middle).key("N").mouseOn(31, 2, middle).mouseOn(31, 2, 0);
    // A fixed stone without a speed takes none, and with the cursor on the
    // playfield the left button paints nothing.
    user.click(30, 10, right).key("+");
    user.mouseOn(5, 15, left).mouseOn(6, 15, left).mouseOn(6, 15, 0);
    user.key("s").key(enterKey).key(escapeKey).key(escapeKey);

    std::string setName = "abc";
    uint16_t level = 1;
    editLevelSet(setName, level);

    for (int x = 30; x <= 31; ++x)
        for (int y = 5; y <= 20; ++y) cell(expected, x, y) = fixedStone;
    EXPECT_EQ(storedLevel("abc.lev", 1), expected);
    EXPECT_EQ(storedLevelCount("abc.lev"), 1);
}

TEST_F(WholeEditorTest, ADragOutOfTheWindowEndsAtItsEdgeAndClosingWhileFillingLeavesAtOnce) {
    writeSet("abc.lev", 1);
    const LevelPicture stored = storedLevel("abc.lev", 1);
    User user;
    user.key(enterKey);
    user.click(mirrorColumn, 2, left);
    // Let go outside the picture: the block ends at the last cell inside it.
    user.mouseOn(28, 10, middle).mouseOn(32, 12, middle).mouseAt(700, 230, middle).mouseAt(700, 230, 0);
    // The close button pressed while a second block is dragged open.
    user.mouseOn(5, 15, middle).key(platform::windowCloseKey).mouseOn(8, 18, middle).mouseOn(8, 18, 0);
    // The blocks were not saved: "j" lets them go.
    user.type("j").key(enterKey);

    std::string setName = "abc";
    uint16_t level = 1;
    editLevelSet(setName, level);

    LevelPicture onBoard = stored;
    onBoard.time = timeLeft;
    for (int x = 28; x <= 32; ++x)
        for (int y = 10; y <= 12; ++y) cell(onBoard, x, y) = mirror;
    cell(onBoard, 5, 15) = mirror;   // the one cell filled before the close was seen
    EXPECT_EQ(boardPicture(), onBoard);
    EXPECT_EQ(storedLevel("abc.lev", 1), stored);   // nothing was saved
    EXPECT_EQ(runMode, runGame);
}

}  // namespace
