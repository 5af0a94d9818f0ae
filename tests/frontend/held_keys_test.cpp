// A key that ends one screen and is still held when the next one appears does
// nothing there until it has been let go: at the end of a set, after game
// over, on the last help page and in the menu that follows them. The keys are
// held as a keyboard holds them, typing and repeating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/help_pages.h"
#include "frontend/level_sets.h"
#include "frontend/main_menu.h"
#include "frontend/startup.h"
#include "headless_fixture.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/messages.h"
#include "play/run_loop.h"
#include "storage/levelset.h"

namespace {

using platform::headless::holdKeyDuring;
using platform::headless::queueKeyAfter;

// True when text row `row`, column `column` shows `text` in white: printing
// it again changes no pixel.
bool screenShowsWhiteText(int row, int column, const std::string& text) {
    const int x = 8 * (column - 1), y = 16 * (row - 1), width = 8 * static_cast<int>(text.size());
    auto area = [&] {
        std::vector<uint32_t> pixels;
        for (int r = y; r < y + 16; ++r) {
            const auto* line = reinterpret_cast<const uint32_t*>(platform::screenPixels() + platform::screenPitch() * r);
            pixels.insert(pixels.end(), line + x, line + x + width);
        }
        return pixels;
    };
    const std::vector<uint32_t> before = area();
    platform::setColour(0xFFFFFF);
    platform::locateText(row, column);
    platform::printText(text);
    return area() == before;
}

class HeldKeys : public HeadlessTest {
protected:
    // Level n of "01-Test.lev"; a deadly level has player 1 standing in the
    // beam of a cannon, lost in its first frame; the others have no cannon
    // and are won in their first frame.
    void storeTestLevel(uint16_t n, bool deadly, bool runsOn = false) {
        clearBoardState();
        board[20][10] = kind::player1Start;
        if (deadly) board[2][10] = kind::laserRight;
        if (runsOn) board[2][12] = kind::laserRight;   // fires past the figure: the level goes on
        timeLeft = 10;
        storeLevel("01-Test.lev", n);
        clearBoardState();
    }
    // The menu with a game started at once; `keysAt` are the times of the
    // fresh keys that answer the key waits of the game, one each.
    void playGame(std::initializer_list<double> keysAt) {
        ASSERT_TRUE(listLevelSets());
        holdKeyDuring(platform::scan::enter, 0.1, 0.15);
        for (double at : keysAt) queueKeyAfter(at, "x");
    }
    // Ends the menu: Escape, with the close button as a backstop so that a
    // menu gone wrong cannot run for ever.
    void leaveMenuAt(double at) {
        queueKeyAfter(at, "\x1b");
        queueKeyAfter(at + 100, platform::windowCloseKey);
        runMainMenu();
    }
};

TEST_F(HeldKeys, SpaceHeldAfterTheLastLevelDoesNotStartANewGame) {
    storeTestLevel(1, false);
    playGame({10});
    holdKeyDuring(platform::scan::space, 20, 21.5, " ");   // ends the final key wait
    leaveMenuAt(30);
    EXPECT_EQ(lastMessage(), "Alle Level geschafft! - Taste druecken");
    EXPECT_EQ(platform::headless::keyWaits(), 2) << "one game: its start key and its final key";
    EXPECT_EQ(score, 20);
}

TEST_F(HeldKeys, RightHeldAfterGameOverLeavesTheStartLevel) {
    storeTestLevel(1, true);
    storeTestLevel(2, false);
    playGame({10, 20, 30, 40, 50});
    holdKeyDuring(platform::scan::right, 60, 60.1, "\xffM");   // ends the game-over key wait
    leaveMenuAt(70);
    EXPECT_EQ(lastMessage(), "Spiel vorbei - Punkte: 0 - Taste druecken");
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(startLevel, 1);
}

// R in the first frame of each run: three restarts are three lives.
int runsRestarted = 0;
bool restartInFrameTwo(int frame, const RunResult&) {
    platform::headless::setKeyHeld(platform::scan::r, frame == 1);
    if (frame == 2) ++runsRestarted;
    return frame < 100;
}

TEST_F(HeldKeys, EachRestartCostsALifeUntilTheGameIsOver) {
    storeTestLevel(1, false, true);
    runsRestarted = 0;
    frameObserver = restartInFrameTwo;
    playGame({10, 20, 30, 40, 50, 60});
    leaveMenuAt(70);
    frameObserver = nullptr;
    EXPECT_EQ(runsRestarted, 3);
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(lastMessage(), "Spiel vorbei - Punkte: 0 - Taste druecken");
    EXPECT_EQ(platform::headless::keyWaits(), 6);
}

TEST_F(HeldKeys, EnterHeldOntoTheLastHelpPageWaitsForANewPress) {
    for (int page = 1; page <= 7; ++page) queueKeyAfter(page, " ");
    holdKeyDuring(platform::scan::enter, 8, 10, "\r");   // page 8 to 9, then held and repeating
    queueKeyAfter(12, "\xffK");                           // back to page 8
    queueKeyAfter(13, "\x1b");
    showHelp();
    EXPECT_GE(platform::clockSeconds() - 1000.0, 13.0);
    EXPECT_TRUE(screenShowsWhiteText(1, 73, "(8/9)")) << "left from page 8, not from page 9 by a repeat";
}

TEST_F(HeldKeys, AKeyPressedInTheMenuStillRepeatsThere) {
    storeTestLevel(1, false);
    storeTestLevel(2, false);
    storeTestLevel(3, false);
    ASSERT_TRUE(listLevelSets());
    holdKeyDuring(platform::scan::right, 0.1, 0.45);   // 0.2 s per step: twice
    leaveMenuAt(2);
    EXPECT_EQ(startLevel, 3);
}

}  // namespace
