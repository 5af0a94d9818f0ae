// The player's keys beyond walking (pause, restart, keypad minus), the
// messages of a run, and a level start that a key still held from before
// cannot end. Through the real run loop, headless.
#include <gtest/gtest.h>

#include "levels.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/messages.h"
#include "play/undo.h"
#include "storage/levelset.h"

namespace {

using platform::headless::queueKeyAfter;
using platform::headless::setKeyHeld;

// Holds `scanCode` during frame `frame` only.
std::function<void(int)> pressDuring(int scanCode, int frame, std::function<void(int)> more = {}) {
    // The hook runs after a frame, so the key goes down after frame - 1 and up after `frame`.
    // `frame` must therefore be at least 2. `more` runs after the key change, and everything is
    // captured by value because the returned function outlives this call.
    return [=](int f) {
        if (f == frame - 1) setKeyHeld(scanCode, true);
        if (f == frame) setKeyHeld(scanCode, false);
        if (more) more(f);
    };
}

// The clock is left out on purpose: a paused run reaches the same states at later times.
bool sameState(const FrameRecord& a, const FrameRecord& b) {
    return a.frame == b.frame && a.result.endCode == b.result.endCode && a.player1.x == b.player1.x &&
           a.player1.y == b.player1.y && a.player1.step == b.player1.step && a.timeLeft == b.timeLeft &&
           a.score == b.score && a.cannonCount == b.cannonCount;
}

// The mirror loop closes late enough for the clock to tick on the way.
constexpr const char* slowWin = "60 up\n61\n";

// The same win is played twice, with and without a pause in frame 55, shortly before the push in
// frame 60. Apart from the clock, both runs must agree frame by frame.
TEST_F(PlayTest, PauseHoldsEverythingAndTheLevelGoesOnFrameExact) {
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun plain = play("test.lev", slowWin);
    // play() does not reset the score, and sameState() compares it, so both runs have to start
    // from 0.
    score = 0;
    // P in frame 55; the player answers "Pause - Taste druecken" 3 s later.
    const PlayedRun paused = play("test.lev", slowWin, pressDuring(platform::scan::p, 55, [](int f) {
        if (f == 54) queueKeyAfter(3.0, " ");
        if (f == 55) {
            EXPECT_EQ(lastMessage(), "Pause - Taste druecken");
            EXPECT_EQ(shownMessage(), "") << "gone once the level runs again";
        }
    }));
    ASSERT_EQ(paused.frames.size(), plain.frames.size());
    for (size_t i = 0; i < plain.frames.size(); ++i)
        EXPECT_TRUE(sameState(paused.frames[i], plain.frames[i])) << "frame " << i + 1;
    EXPECT_EQ(paused.result.endCode, endWon);
    EXPECT_EQ(paused.keyWaits, plain.keyWaits + 1);
    // Records count from 0, so frames[54] is frame 55, and the difference of the two clocks is the
    // time that frame took.
    const double plainFrame = plain.frames[54].clock - plain.frames[53].clock;
    const double pausedFrame = paused.frames[54].clock - paused.frames[53].clock;
    EXPECT_NEAR(pausedFrame - plainFrame, 3.0, 1e-3) << "the paused frame still gets its whole frame time";
    // The frame after the pause has its usual length: the three seconds are not caught up.
    EXPECT_NEAR(paused.frames[55].clock - paused.frames[54].clock, plainFrame, 1e-6);
}

// P is down from frame 5 to frame 20, yet these sixteen frames give a single pause.
TEST_F(PlayTest, HoldingPPausesOnceAndDebugModeKeepsItsOwnPause) {
    writeLevel("test.lev", pushMirrorLevel());
    auto holdP = [](int f) {
        if (f == 4) setKeyHeld(platform::scan::p, true);
        if (f == 20) setKeyHeld(platform::scan::p, false);
    };
    const PlayedRun held = play("test.lev", slowWin, holdP);
    EXPECT_EQ(held.result.endCode, endWon);
    EXPECT_EQ(held.keyWaits, 3) << "start key, one pause, final key";

    debugMode = 1;
    const PlayedRun debug = play("test.lev", slowWin, pressDuring(platform::scan::p, 5));
    debugMode = 0;
    EXPECT_EQ(debug.keyWaits, 3) << "the debug pause alone, not a second one on top";
}

// The run ends within the frame that reads R, so there are three records. The two waits are the
// start key and the key after the message.
TEST_F(PlayTest, RestartEndsTheRunAsADeath) {
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun run = play("test.lev", "", pressDuring(platform::scan::r, 3));
    EXPECT_EQ(run.frames.size(), 3u);
    EXPECT_EQ(run.result.endCode, endPlayer1Lost);
    EXPECT_EQ(run.result.livesLost, 1);
    EXPECT_EQ(lastMessage(), "Leben verloren - Taste druecken");
    EXPECT_EQ(run.keyWaits, 2);
}

// The empty script releases nothing, so R is still down when the level starts. It is let go after
// frame 5 and pressed after frame 8, which makes frame 9 the first one to see a new press and also
// the last one of the run.
TEST_F(PlayTest, AKeyHeldIntoARunActsOnlyOncePressedAgain) {
    // R held from before the start restarts nothing until let go and pressed.
    writeLevel("test.lev", pushMirrorLevel());
    setKeyHeld(platform::scan::r, true);
    const PlayedRun run = play("test.lev", "", [](int f) {
        if (f == 5) setKeyHeld(platform::scan::r, false);
        if (f == 8) setKeyHeld(platform::scan::r, true);
    });
    EXPECT_EQ(run.frames.size(), 9u);
    EXPECT_EQ(run.result.endCode, endPlayer1Lost);
}

// playLevel() itself starts the level again, so one call to play() records both runs: three frames
// and then two, five in all. R stays down throughout the second run and does not restart it, since
// it is not pressed anew.
TEST_F(PlayTest, InATestGameRestartPlaysTheLevelAgain) {
    runMode = runTestGame;
    difficulty = "leicht";
    writeLevel("test.lev", pushMirrorLevel());
    // Restart in frame 3; the second run ends by Escape in its frame 2.
    int runs = 0;
    const PlayedRun run = play("test.lev", "", [&runs](int f) {
        // Counted before the checks below, so that frame 1 of the second run already has `runs` at
        // 2 and presses Escape.
        if (f == 1) ++runs;
        if (runs == 1 && f == 2) setKeyHeld(platform::scan::r, true);
        if (runs == 2 && f == 1) setKeyHeld(platform::scan::escape, true);
    });
    runMode = runGame;
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(run.frames.size(), 5u);
    EXPECT_EQ(run.result.endCode, endQuit);
    EXPECT_EQ(run.keyWaits, 2) << "two start keys, no key wait after Escape";
}

// The key is read in frame 2 and ends the run there; unlike a restart it costs no life.
TEST_F(PlayTest, KeypadMinusSkipsBackLikeMinus) {
    writeLevel("test.lev", pushMirrorLevel());
    const PlayedRun run = play("test.lev", "", pressDuring(platform::scan::keypadMinus, 2));
    EXPECT_EQ(run.frames.size(), 2u);
    EXPECT_EQ(run.result.endCode, endSkipBack);
    EXPECT_EQ(run.result.livesLost, 0);
}

// Left is held from frame 5 to 39, which takes the figure from column 8 to 5. The undo sets the
// frame number back to 4, so the hook counts its own calls: call 44 is frame 44, but call 45 is
// frame 4 again. The script does not press left a second time, as its lines are used up.
TEST_F(PlayTest, AKeyHeldOnIsOneMoveAndBackspaceTakesItBackWhole) {
    difficulty = "leicht";
    writeLevel("test.lev", pushMirrorLevel());   // the figure at (8, 12), free ground to its left
    std::vector<int> framesSeen;
    const PlayedRun run = play("test.lev", "5 left\n40\n", [&](int f) {
        framesSeen.push_back(f);
        if (framesSeen.size() == 44) {
            EXPECT_EQ(movesToTakeBack(), 1) << "a walk on and on, one key press";
            EXPECT_EQ(players[1].x, 5);
        }
        // Runs on every call, so backspace goes down after call 44 and up again after call 45.
        setKeyHeld(platform::scan::backspace, framesSeen.size() == 44);
        if (framesSeen.size() == 45) {
            EXPECT_EQ(f, 4) << "back to the frame before the key went down";
            EXPECT_EQ(players[1].x, 8);
            EXPECT_EQ(players[1].step, 0);
            EXPECT_EQ(lastMessage(), "Zug zurueckgenommen - Taste druecken");
            setKeyHeld(platform::scan::escape, true);
        }
    });
    EXPECT_EQ(run.result.endCode, endQuit);
    EXPECT_EQ(run.keyWaits, 2) << "the start key and the key after the undo";
}

// The message shows the set's name without its leading number and its extension. The row of
// blanks, as wide as the message area, shows that the text has really gone from the screen and not
// just from shownMessage().
TEST_F(PlayTest, TheStartMessageNamesTheLevelAndIsGoneOnceItRuns) {
    writeLevel("02-Knobelei.lev", pushMirrorLevel());
    const std::string blank(messageLastColumn - messageFirstColumn + 1, ' ');
    const PlayedRun run = play("02-Knobelei.lev", "1 esc\n", [&](int f) {
        if (f != 1) return;
        EXPECT_EQ(lastMessage(), "Knobelei: Level 1 von 1 - Taste druecken");
        EXPECT_EQ(shownMessage(), "");
        EXPECT_TRUE(screenShowsText(messageRow, messageFirstColumn, blank));
    });
    EXPECT_EQ(run.result.endCode, endQuit);
}

TEST_F(PlayTest, ALongSetNameIsShortenedSoThatTheStartMessageEndsWhole) {
    const std::string name = "Eine-ganz-besonders-lange-Sammlung-von-Leveln";
    writeLevel(name + ".lev", pushMirrorLevel());
    const size_t width = messageLastColumn - messageFirstColumn + 1;
    const PlayedRun run = play(name + ".lev", "1 esc\n", [&](int f) {
        if (f != 1) return;
        const std::string text = lastMessage();
        const std::string tail = ": Level 1 von 1 - Taste druecken";
        EXPECT_LE(text.size(), width) << text;
        // Guards the subtraction below: these sizes are unsigned and would wrap round if the text
        // were shorter than its tail.
        ASSERT_GT(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
        // What is kept of the name is the length of the text less the tail and less 3 for the
        // dots.
        EXPECT_EQ(text, name.substr(0, text.size() - tail.size() - 3) + "..." + tail);
    });
    EXPECT_EQ(run.result.endCode, endQuit);
}

// The message depends on three things: whether the player died, whether that was the last life,
// and whether the set has a level after this one. Level 1 of 2 leaves one to play, level 1 of 1
// does not.
TEST_F(PlayTest, TheFinalKeyWaitSaysHowTheLevelEnded) {
    struct Case {
        bool dies;
        int8_t lives;
        uint16_t levels;   // in the set, as the menu read them
        const char* message;
    };
    const Case cases[] = {
        {false, 3, 2, "Level geschafft! - Taste druecken"},
        {false, 3, 1, "Alle Level geschafft! - Taste druecken"},
        {true, 3, 1, "Leben verloren - Taste druecken"},
        {true, 1, 1, "Spiel vorbei - Punkte: 0 - Taste druecken"},
    };
    for (const Case& c : cases) {
        // From (6, 11) the push up walks into the beam instead.
        writeLevel("test.lev", c.dies ? pushMirrorLevel(6, 11) : pushMirrorLevel());
        lives = c.lives;
        // The last case prints the score, so no points from an earlier case may be left in it.
        score = 0;
        // Has to follow writeLevel(), which sets the count to 0.
        levelCount = c.levels;
        const PlayedRun run = play("test.lev", "1 up\n2\n");
        EXPECT_EQ(lastMessage(), c.message) << c.message;
        EXPECT_EQ(shownMessage(), "");
        EXPECT_EQ(run.keyWaits, 2);
    }
}

// The key is held for 3 s and the space comes after 4 s. Had the held key or its repeats started
// the level, the single frame would carry a clock earlier than 4 s.
TEST_F(PlayTest, AKeyHeldFromBeforeCannotStartTheLevel) {
    // Right was held (and typed, and repeats) since before the level appeared;
    // only the space pressed 4 s later starts it.
    writeLevel("test.lev", pushMirrorLevel());
    const double before = platform::clockSeconds();
    platform::headless::holdKeyDuring(platform::scan::right, 0.0, 3.0, "\xffM");
    queueKeyAfter(4.0, " ");
    const PlayedRun run = play("test.lev", "1 esc\n");
    ASSERT_EQ(run.frames.size(), 1u);
    EXPECT_GE(run.frames[0].clock - before, 4.0);
}

}  // namespace
