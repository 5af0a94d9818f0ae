// Taking painting actions back and doing them again, through the whole
// editor: each kind of action is one step, and the board and the time come
// back exactly. The level is looked at through export files, which leave the
// history alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/edit_history.h"
#include "editor/editor.h"
#include "editor_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

constexpr int left = 1, right = 2, middle = 4;
constexpr int fixedStoneColumn = 20;   // palette row 2: kind 30
constexpr uint16_t fixedStone = 30;

class UndoTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeSet("abc.lev", 2);   // level 1: time 101, stones at (1, 5) and (2, 7)
        level1 = storedLevel("abc.lev", 1);
    }
    // Opens the set, runs `act`, and leaves with the close button (letting
    // the changes go when it asks).
    void edit(const std::function<void(User&)>& act) {
        platform::headless::clearKeyQueue();
        User user;
        user.key(enterKey);
        act(user);
        user.key(platform::windowCloseKey).type("j").key(enterKey);
        std::string setName = "abc";
        uint16_t level = 1;
        editLevelSet(setName, level);
        EXPECT_EQ(runMode, runGame);
    }
    static void exportAs(User& user, const std::string& name) { user.key("e").type(name).key(enterKey); }
    static LevelPicture exported(const std::string& name) { return storedLevel(name + ".export", 0); }

    LevelPicture level1;
};

struct Action {
    const char* name;
    std::function<void(User&)> act;
    std::function<void(LevelPicture&)> change;   // what it does to level 1
};

TEST_F(UndoTest, EachKindOfActionIsOneStepTakenBackAndDoneAgainExactly) {
    const Action actions[] = {
        {"click",
         [](User& u) { u.click(fixedStoneColumn, 2, left).click(10, 10, left); },
         [](LevelPicture& l) { cell(l, 10, 10) = fixedStone; }},
        {"dragged row",
         [](User& u) {
             u.click(fixedStoneColumn, 2, left);
             u.mouseOn(3, 8, left).mouseOn(4, 8, left).mouseOn(5, 8, left).mouseOn(5, 9, left).mouseOn(5, 9, 0);
         },
         [](LevelPicture& l) {
             for (int x = 3; x <= 5; ++x) cell(l, x, 8) = fixedStone;
             cell(l, 5, 9) = fixedStone;
         }},
        {"filled rectangle",
         [](User& u) {
             u.click(fixedStoneColumn, 2, left);
             u.mouseOn(10, 12, middle).mouseOn(12, 14, middle).mouseOn(12, 14, 0);
         },
         [](LevelPicture& l) {
             for (int x = 10; x <= 12; ++x)
                 for (int y = 12; y <= 14; ++y) cell(l, x, y) = fixedStone;
         }},
        {"speed",
         [](User& u) { u.click(20, 20, right).key("+"); },
         [](LevelPicture& l) { cell(l, 20, 20) = 256; }},
        {"time",
         [](User& u) { u.key("+"); },
         [](LevelPicture& l) { l.time = 106; }},
        {"cleared board",
         [](User& u) { u.key("N"); },
         [](LevelPicture& l) { l = emptyLevel(l.time); }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        edit([&](User& u) {
            action.act(u);
            exportAs(u, "nach");
            u.key("u");
            exportAs(u, "vor");
            u.key("U");
            exportAs(u, "wieder");
            u.key("\x1a");   // Ctrl+Z
            exportAs(u, "vor2");
            u.key("\x19");   // Ctrl+Y
            exportAs(u, "wieder2");
        });
        LevelPicture changed = level1;
        action.change(changed);
        ASSERT_NE(changed, level1);
        EXPECT_EQ(exported("nach"), changed);
        EXPECT_EQ(exported("vor"), level1);
        EXPECT_EQ(exported("wieder"), changed);
        EXPECT_EQ(exported("vor2"), level1);
        EXPECT_EQ(exported("wieder2"), changed);
    }
}

TEST_F(UndoTest, StepsAreTakenBackInTurnAndANewStepForgetsWhatWasUndone) {
    edit([](User& u) {
        u.click(fixedStoneColumn, 2, left).click(10, 10, left).click(11, 10, left);
        u.key("+");   // the time, 106
        u.key("u").key("u");
        exportAs(u, "eins");   // only the first stone
        u.click(12, 10, left);
        u.key("U");   // nothing left to do again
        exportAs(u, "zwei");
        u.key("u").key("u").key("u").key("u");   // more than there are
        exportAs(u, "null");
    });
    LevelPicture one = level1;
    cell(one, 10, 10) = fixedStone;
    LevelPicture two = one;
    cell(two, 12, 10) = fixedStone;
    EXPECT_EQ(exported("eins"), one);
    EXPECT_EQ(exported("zwei"), two);
    EXPECT_EQ(exported("null"), level1);
}

TEST_F(UndoTest, LoadingImportingAndSavingStartANewHistory) {
    edit([](User& u) {
        u.click(fixedStoneColumn, 2, left).click(10, 10, left);
        exportAs(u, "stein");
        u.key("s").key(enterKey).key("u");
        exportAs(u, "gesamt");
        u.click(11, 10, left).key("l").type("2").key(enterKey).type("j").key(enterKey).key("u");
        exportAs(u, "geladen");
        u.click(12, 10, left).key("i").type("stein").key(enterKey).type("j").key(enterKey).key("u");
        exportAs(u, "import");
    });
    LevelPicture saved = level1;
    cell(saved, 10, 10) = fixedStone;
    EXPECT_EQ(exported("gesamt"), saved);
    EXPECT_EQ(storedLevel("abc.lev", 1), saved);
    EXPECT_EQ(exported("geladen"), storedLevel("abc.lev", 2));
    EXPECT_EQ(exported("import"), saved);
}

// The history keeps its last steps; a long session forgets the oldest.
TEST_F(UndoTest, TheHistoryHoldsItsDepthOfSteps) {
    openForEditing("abc.lev", 1);
    const LevelSnapshot start = snapshotLevel();
    for (int i = 0; i < editHistoryDepth + 20; ++i) {
        beginEditStep();
        board[1 + i % 32][firstPlayRow + (i / 32) % 20] = static_cast<uint16_t>(11 + i % 20);
        endEditStep();
    }
    const LevelSnapshot end = snapshotLevel();
    int undone = 0;
    while (undoEditStep()) ++undone;
    EXPECT_EQ(undone, editHistoryDepth);
    EXPECT_NE(snapshotLevel(), start);   // the first 20 steps are forgotten
    int redone = 0;
    while (redoEditStep()) ++redone;
    EXPECT_EQ(redone, editHistoryDepth);
    EXPECT_EQ(snapshotLevel(), end);
    // An action that changes nothing is no step.
    beginEditStep();
    endEditStep();
    int again = 0;
    while (undoEditStep()) ++again;
    EXPECT_EQ(again, editHistoryDepth);
}

}  // namespace
