// The test game: the level on the board is played and the editor comes back
// exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor.h"
#include "editor/editor_actions.h"
#include "editor_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/run_loop.h"
#include "storage/levelset.h"

namespace {

// What the run showed, seen from the frame observer.
struct Watch {
    int frames = 0;
    int lastEndCode = 0;
    int stopAfter = 200;
    int releaseRightAt = 30;
    bool stonePushed = false;
    bool cannonHit = false;
    bool tempFileThere = false;
    uint16_t runModeSeen = 0;
    std::string difficultySeen;
    std::vector<std::string> keysAtFrame3;   // queued into the run's frame 3
};
Watch watch;

bool observe(int frame, const RunResult& r) {
    watch.frames = frame;
    watch.lastEndCode = r.endCode;
    watch.runModeSeen = runMode;
    watch.difficultySeen = difficulty;
    watch.stonePushed = watch.stonePushed || board[8][10] == 27;
    watch.cannonHit = watch.cannonHit || cannonCount == 2;   // of three
    watch.tempFileThere = std::filesystem::exists("level/temp");
    if (frame == watch.releaseRightAt) platform::headless::setKeyHeld(platform::scan::right, false);
    if (frame == 3)
        for (const std::string& key : watch.keysAtFrame3) {
            if (key == "later") platform::headless::queueKeyAfter(1.0, platform::windowCloseKey);
            else platform::headless::queueKey(key);
        }
    return frame < watch.stopAfter;
}

class TestGameTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        watch = Watch{};
        frameObserver = observe;
        writeSet("abc.lev", 1);
        openForEditing("abc.lev", 1);
        // Player 1 with a stone to push on its right; a cannon firing right
        // into the side of another one, and one more that nothing hits.
        paintAt(31, 24, 0);   // instead of the fixture's player and cannon
        paintAt(32, 24, 0);
        paintAt(5, 10, 5);
        paintAt(7, 10, 27);
        paintAt(2, 15, 4);
        paintAt(10, 15, 1);
        paintAt(30, 22, 2);
        paintAt(20, 8, 36 + 3 * 256);   // a hole that opens and closes by itself
        timeLeft = 120;
        // Stored too, for the tests that open the set through the prompt.
        ASSERT_TRUE(storeLevel("abc.lev", 1));
    }
    static void paintAt(int x, int y, uint16_t value) { paintCell(x, y, value); }
};

TEST_F(TestGameTest, PushesAndHitsInTheRunLeaveNoTraceInTheEditor) {
    handleMouse(12, 12, 2);
    const LevelPicture edited = boardPicture();
    const std::vector<uint32_t> screen = screenPixels();
    platform::headless::setKeyHeld(platform::scan::right, true);
    testPlay();

    // The run played the edited level by the test game's rules...
    EXPECT_EQ(watch.frames, watch.stopAfter);
    EXPECT_TRUE(watch.stonePushed);
    EXPECT_TRUE(watch.cannonHit);
    EXPECT_TRUE(watch.tempFileThere);
    EXPECT_EQ(watch.runModeSeen, runTestGame);
    EXPECT_EQ(watch.difficultySeen, "schwer");
    // ...and the editor is back as it was.
    EXPECT_EQ(boardPicture(), edited);
    EXPECT_EQ(screenPixels(), screen);
    EXPECT_EQ(cursorX, 12);
    EXPECT_EQ(cursorY, 12);
    EXPECT_EQ(runMode, runEditor);
    EXPECT_EQ(platform::currentColour(), 0xFFFFFFu);
    EXPECT_FALSE(std::filesystem::exists("level/temp"));
    for (int x = 1; x <= 32; ++x) {
        EXPECT_EQ(board[x][1], x <= 6 ? x - 1 : 0);
        EXPECT_EQ(board[x][2], x <= 31 ? x + 10 : 0);
    }

    // Unsaved edits survive the test game: "s" stores the edited level.
    type("\r");
    handleKey("s");
    EXPECT_EQ(storedLevel("abc.lev", 1), edited);
}

TEST_F(TestGameTest, ALevelWithoutCannonsEndsAtOnceAndReturns) {
    for (int x : {2, 10, 30}) paintAt(x, x == 30 ? 22 : 15, 0);
    watch.stopAfter = 1000;
    const LevelPicture edited = boardPicture();
    testPlay();
    EXPECT_EQ(watch.frames, 1);
    EXPECT_EQ(watch.lastEndCode, endWon);
    EXPECT_EQ(boardPicture(), edited);
    EXPECT_FALSE(std::filesystem::exists("level/temp"));
}

TEST_F(TestGameTest, KeysOfTheRunDoNotReachTheEditor) {
    // Escape repeats and other keys typed as the run ends.
    watch.stopAfter = 3;
    watch.keysAtFrame3 = {escapeKey, escapeKey, "N"};
    testPlay();
    EXPECT_EQ(watch.frames, 3);
    EXPECT_TRUE(platform::takeKey().empty());
}

TEST_F(TestGameTest, ClosingTheWindowEndsTheRunAndASecondCloseTheEditor) {
    // In the editor: Enter at the set prompt, then "t"; the run gets a close
    // request at frame 3, the editor one a second later.
    watch.keysAtFrame3 = {platform::windowCloseKey, "later"};
    type("abc\rt");
    std::string name;
    uint16_t level = 1;
    editLevelSet(name, level);
    EXPECT_EQ(watch.lastEndCode, endWindowClosed);
    EXPECT_EQ(watch.frames, 4);
    EXPECT_EQ(name, "abc.lev");   // left from inside the set
    EXPECT_EQ(runMode, runGame);
    EXPECT_FALSE(std::filesystem::exists("level/temp"));
}

TEST_F(TestGameTest, NoRunWhenTheLevelCannotBeHandedOver) {
    const LevelPicture edited = boardPicture();
    platform::headless::failWritesAfter(0);
    testPlay();
    platform::headless::failWritesAfter(-1);
    EXPECT_EQ(watch.frames, 0);
    EXPECT_EQ(boardPicture(), edited);
    EXPECT_EQ(runMode, runEditor);
    EXPECT_TRUE(statusShows("Speicherfehler"));
    EXPECT_FALSE(std::filesystem::exists("level/temp"));
}

TEST_F(TestGameTest, AnOldTestFileIsReplacedAndRemoved) {
    {
        std::vector<uint8_t> stale(3000, 0xAB);
        int f = platform::openFile("level/temp");
        ASSERT_TRUE(platform::writeAt(f, 0, stale.data(), stale.size()));
        platform::closeFile(f);
    }
    watch.stopAfter = 40;
    platform::headless::setKeyHeld(platform::scan::right, true);
    testPlay();
    EXPECT_TRUE(watch.stonePushed);   // the edited level, not the stale bytes
    EXPECT_FALSE(std::filesystem::exists("level/temp"));
}

}  // namespace
