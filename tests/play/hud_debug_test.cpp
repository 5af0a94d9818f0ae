// The load display and the debug aids of a level run.
#include <gtest/gtest.h>

#include "levels.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/debug_views.h"
#include "play/hud.h"

namespace {

// Every test here starts with the load display reset, because its frame count and peak build up
// over calls and would otherwise carry over from the test before.
class Hud : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        resetLoadDisplay();
    }
    // Frames whose work took `seconds` each, as the load display sees them.
    void framesOfWork(int count, double seconds) {
        // The display is handed a frame's start time, so a start `seconds` before the present
        // clock makes that frame look as if its work had taken that long.
        for (int i = 0; i < count; ++i) updateLoadDisplay(platform::clockSeconds() - seconds);
    }
};

// 20 + 1 + 28 frames make 49, and one more makes the fiftieth. The only 10 ms frame is number 21,
// so 10 / 20 = 50% must be the highest value: the last frame alone would give 5%, and an average
// far less.
TEST_F(Hud, LoadDisplayShowsThePeakOfFiftyFramesInPercentOfTwentyMs) {
    cannonCount = 3;
    jobCount = 12;
    framesOfWork(20, 0.002);
    framesOfWork(1, 0.010);
    framesOfWork(28, 0.002);
    EXPECT_FALSE(screenShowsText(1, 60, "AUSLASTUNG:")) << "nothing before the 50th frame";
    framesOfWork(1, 0.001);
    EXPECT_NEAR(lastLoadFigure, 50.0, 1e-3);
    EXPECT_TRUE(screenShowsText(1, 50, "Laser: 3 "));
    EXPECT_TRUE(screenShowsText(1, 60, "AUSLASTUNG:  50.00%"));
    EXPECT_TRUE(screenShowsText(2, 60, "Threads: 12  "));
    // The next fifty frames start afresh.
    framesOfWork(50, 0.001);
    // 1 ms of 20 ms is 5%, which also shows that the 10 ms peak of the first fifty is forgotten.
    // The figure is padded, so it covers the longer 50.00 completely.
    EXPECT_TRUE(screenShowsText(1, 60, "AUSLASTUNG:   5.00%"));
}

// The blanks after the numbers are what is tested: going from 10 to 9 needs one and from 100 to 7
// needs two, or old digits would stay on the screen.
TEST_F(Hud, ShorterCountsWipeTheDigitsOfLongerOnes) {
    cannonCount = 10;
    jobCount = 100;
    framesOfWork(50, 0.0);
    cannonCount = 9;
    jobCount = 7;
    framesOfWork(50, 0.0);
    EXPECT_TRUE(screenShowsText(1, 50, "Laser: 9 "));
    EXPECT_TRUE(screenShowsText(2, 60, "Threads: 7  "));
    printClockLine(10, true);
    printClockLine(9, true);
    EXPECT_TRUE(screenShowsText(2, 50, "Zeit: 9 "));
}

// With a limit of 50 the run stops right after its fiftieth frame, so the screen read after play()
// still holds what that frame printed. `shownBefore` starts as true so that a run which never
// reaches frame 49 fails.
TEST_F(Hud, FirstLoadDisplayOfARunComesInFrameFifty) {
    debugMode = 1;
    writeLevel("test.lev", pushMirrorLevel());
    bool shownBefore = true;
    const PlayedRun run = play("test.lev", "", [&](int frame) {
        if (frame == 49) shownBefore = screenShowsText(1, 50, "Laser: 1 ");
    }, 50);
    EXPECT_FALSE(shownBefore);
    EXPECT_TRUE(screenShowsText(1, 50, "Laser: 1 "));
    EXPECT_TRUE(screenShowsText(1, 60, "AUSLASTUNG:   0.00%")) << "headless frames take no clock time";
    EXPECT_TRUE(screenShowsText(2, 60, "Threads: 0  "));
    EXPECT_EQ(run.frames.size(), 50u);
}

// The clock goes from -50 to 50 and on to 150; the third call finds it at 100 or more and leaves
// it alone although Z is still held.
TEST_F(Hud, ZAddsAHundredWhileTheClockIsBelowAHundred) {
    timeLeft = -50;
    platform::headless::setKeyHeld(platform::scan::z, true);
    double frameStart = 0;
    std::vector<int> clock;
    for (int frame = 0; frame < 3; ++frame) {
        runDebugKeys(frameStart);
        clock.push_back(timeLeft);
    }
    EXPECT_EQ(clock, (std::vector<int>{50, 150, 150}));
}

TEST_F(Hud, JobListLinesShowSignedFieldsAndTheUnsignedPiece) {
    Job j;
    j.x = 5;
    j.y = 7;
    j.period = -3;
    j.role = wreck;
    j.piece = 804;
    EXPECT_EQ(jobListLine(j), "(5/7) Dauer: -3, Art: 3, Stein: 804");
}

// The number of waits is the job count divided by 28 and rounded up: 30 jobs fill one page and
// start a second, and 57 need 28 + 28 + 1, so three. No jobs means no wait. The line drawn first
// gives the screen some content, so that a restore can be told from a mere wipe.
TEST_F(Hud, JobListWaitsAfterEvery28LinesAndRestoresTheScreen) {
    platform::setColour(0x00FF00);
    platform::drawLine(0, 100, 639, 100);
    const std::vector<uint32_t> before = screenArea(0, 0, 640, 480);
    struct Case {
        int jobs;
        int waits;
    };
    for (const Case c : {Case{0, 0}, Case{28, 1}, Case{30, 2}, Case{57, 3}}) {
        jobCount = static_cast<uint16_t>(c.jobs);
        // keyWaits() counts on from case to case, so only the difference belongs to this call.
        const int waits = platform::headless::keyWaits();
        EXPECT_FALSE(showJobList());
        EXPECT_EQ(platform::headless::keyWaits() - waits, c.waits) << c.jobs << " jobs";
        EXPECT_EQ(screenArea(0, 0, 640, 480), before);
    }
}

// Cells are 20 pixels wide and counted from 1, so cell (5, 10) starts at (80, 180) and its number
// at (84, 184).
TEST_F(Hud, BeamGridViewDrawsEachCellsBitsAndRestoresTheScreen) {
    platform::setColour(0xFFFFFF);
    beamGrid[5][10] = 8;
    beamGrid[6][10] = 12;
    const std::vector<uint32_t> before = screenArea(0, 0, 640, 480);
    drawBeamGrid();
    // Each number stands 4 pixels inside its cell's corner.
    const auto glyphs = [](int x, int y, const std::string& text) {
        const std::vector<uint32_t> shown = screenArea(x, y, 16, 8);
        platform::drawString8(x, y, text);
        return screenArea(x, y, 16, 8) == shown;
    };
    // The comparison by drawing again would also pass if drawing text had no effect at all; this
    // rules that out.
    EXPECT_NE(screenArea(84, 184, 16, 8), std::vector<uint32_t>(16 * 8, 0u));
    EXPECT_TRUE(glyphs(84, 184, "8"));
    EXPECT_TRUE(glyphs(104, 184, "12"));
    EXPECT_TRUE(glyphs(124, 184, "0"));

    // The numbers drawn above have to go first, or numbers left behind by showBeamGrid() would
    // match them and go unnoticed.
    platform::clearScreen();
    const std::vector<uint32_t> cleared = screenArea(0, 0, 640, 480);
    EXPECT_FALSE(showBeamGrid());
    EXPECT_EQ(screenArea(0, 0, 640, 480), cleared);
}

TEST_F(Hud, DebugViewsDuringARunLeaveTheScreenAsItWas) {
    debugMode = 1;
    TestLevel level = pushMirrorLevel();
    // Three holes that open only in frame 240: jobs that draw nothing before.
    level.cells = {{8, 11, 12}, {8, 12, 5}, {20, 20, 20 * 256}, {21, 20, 20 * 256}, {22, 20, 20 * 256}};
    writeLevel("test.lev", level);
    std::vector<uint32_t> beforeViews;
    std::vector<uint32_t> afterViews;
    int waits = 0;
    play("test.lev", "", [&](int frame) {
        // The hook runs after frame 2, so the three keys are first read in frame 3. `waits` holds
        // the starting count here and becomes the difference after frame 3.
        if (frame == 2) {
            beforeViews = screenArea(0, 0, 640, 480);
            waits = platform::headless::keyWaits();
            for (int key : {platform::scan::p, platform::scan::l, platform::scan::tab})
                platform::headless::setKeyHeld(key, true);
        }
        if (frame == 3) {
            afterViews = screenArea(0, 0, 640, 480);
            waits = platform::headless::keyWaits() - waits;
            // Without this the keys would still be down in frame 4.
            platform::headless::releaseAllKeys();
        }
    }, 4);
    EXPECT_EQ(jobCount, 3);
    EXPECT_EQ(waits, 3) << "pause, beam view and one page of jobs each waited for a key";
    // If frame 2 were never reached, both pictures would be empty and compare equal.
    ASSERT_FALSE(beforeViews.empty());
    EXPECT_EQ(afterViews, beforeViews);
}

}  // namespace
