// Scripted input and the virtual clock of headless runs.
#include "platform_fixture.h"

using namespace platform;

using InputTest = PlatformTest;

TEST_F(InputTest, ScriptedKeysStayHeldUntilReleased) {
    EXPECT_FALSE(keyHeld(scan::up));
    headless::setKeyHeld(scan::up, true);
    headless::setKeyHeld(scan::space, true);
    // Neither sleeping nor reading a key uses up its held state. It lasts across all three 20 ms
    // frames until the script lets go.
    for (int frame = 0; frame < 3; ++frame) {
        sleepMs(20);
        EXPECT_TRUE(keyHeld(scan::up));
    }
    headless::setKeyHeld(scan::up, false);
    EXPECT_FALSE(keyHeld(scan::up));
    // Letting go of one key leaves the others held, so space is still down until releaseAllKeys.
    EXPECT_TRUE(keyHeld(scan::space));
    headless::releaseAllKeys();
    EXPECT_FALSE(keyHeld(scan::space));
    // Codes just outside 0 to 127 read as not held.
    EXPECT_FALSE(keyHeld(-1));
    EXPECT_FALSE(keyHeld(128));
}

TEST_F(InputTest, KeyQueueGivesKeysInOrderThenNothing) {
    headless::queueKey("\x1b");
    headless::queueKey("\xffH");
    headless::queueKey("a");
    EXPECT_EQ(takeKey(), "\x1b");
    EXPECT_EQ(takeKey(), "\xffH");
    // "a" is still waiting here, so the empty string from the next takeKey shows that clearing
    // dropped it.
    headless::clearKeyQueue();
    EXPECT_EQ(takeKey(), "");
    EXPECT_EQ(windowCloseKey, std::string("\xff") + "k");
}

TEST_F(InputTest, WaitKeyNeverBlocksAndIsCounted) {
    headless::queueKey("\r");
    EXPECT_EQ(headless::keyWaits(), 0);
    EXPECT_EQ(waitKey(), "\r");
    // An empty queue with no timed key to come gives an empty string at once, and the call still
    // counts as a wait.
    EXPECT_EQ(waitKey(), "");
    EXPECT_EQ(headless::keyWaits(), 2);
    EXPECT_EQ(clockSeconds(), 1000.0);   // waiting took no time
}

TEST_F(InputTest, TimedKeysArriveWhenTheirTimeHasCome) {
    // Delays count from the current clock, and the due time decides the order: "a", queued second
    // but due at 1000.1, arrives before "b", due at 1000.5.
    headless::queueKeyAfter(0.5, "b");
    headless::queueKeyAfter(0.1, "a");
    EXPECT_EQ(takeKey(), "");
    sleepMs(100);
    EXPECT_EQ(takeKey(), "a");
    EXPECT_EQ(takeKey(), "");
    // A wait lets the clock run on to the next key, as a user pressing it later.
    EXPECT_EQ(waitKey(), "b");
    // The wait began at 1000.1 and moved the clock just to the due time of "b".
    EXPECT_NEAR(clockSeconds(), 1000.5, 1e-6);
    headless::queueKeyAfter(1.0, "c");
    // Clearing also drops timed keys that are not yet due. "c" would have come at 1001.5, and the
    // sleep runs to 1002.5.
    headless::clearKeyQueue();
    sleepMs(2000);
    EXPECT_EQ(takeKey(), "");
}

TEST_F(InputTest, ScriptedHoldsPressAndReleaseOnTheVirtualClock) {
    // The two times are the start and the end of the hold, not a start and a length. Enter, given
    // 0.3 and 0.4, is down at 0.3 and already up again at 0.4.
    headless::holdKeyDuring(scan::right, 0.2, 0.5);
    headless::holdKeyDuring(scan::enter, 0.3, 0.4);
    EXPECT_FALSE(keyHeld(scan::right));
    sleepMs(200);
    EXPECT_TRUE(keyHeld(scan::right));
    EXPECT_FALSE(keyHeld(scan::enter));
    sleepMs(100);
    EXPECT_TRUE(keyHeld(scan::enter));
    sleepMs(100);
    EXPECT_FALSE(keyHeld(scan::enter));
    EXPECT_TRUE(keyHeld(scan::right));
    sleepMs(100);
    EXPECT_FALSE(keyHeld(scan::right));
}

TEST_F(InputTest, ScriptedMouseMovesOnTheVirtualClock) {
    // A drag: press at (30, 110), move, let go; given out of order.
    headless::setMouseAfter(0.3, 70, 110, 0);
    headless::setMouseAfter(0.1, 30, 110, 1);
    headless::setMouseAfter(0.2, 50, 110, 1);
    headless::setMouseAfter(0.4, 700, 20, 4);   // off the picture
    headless::setMouseAfter(0.5, 5, 6, 2);
    headless::setMouseAfter(0.5, 7, 8, 4);      // same time: given later, applied later
    struct Reading {
        int sleptMs;
        int x, y, buttons;
    };
    // Each sleep adds to the one before, so the readings fall at 0, 0.099, 0.1, 0.2, 0.3, 0.4 and
    // 0.5 s. A move counts from exactly its due time: nothing at 99 ms, the press at 100 ms.
    const Reading readings[] = {
        {0, -1, -1, 0}, {99, -1, -1, 0}, {1, 30, 110, 1}, {100, 50, 110, 1},
        {100, 70, 110, 0}, {100, -1, -1, 0}, {100, 7, 8, 4},
    };
    for (const Reading& r : readings) {
        sleepMs(r.sleptMs);
        int x = 0, y = 0, buttons = 0;
        mouseState(x, y, buttons);
        EXPECT_EQ(x, r.x) << "at " << clockSeconds();
        EXPECT_EQ(y, r.y) << "at " << clockSeconds();
        EXPECT_EQ(buttons, r.buttons) << "at " << clockSeconds();
    }
    // A fixed state holds until the next scripted move comes due.
    headless::setMouseAfter(0.05, 1, 2, 1);
    // Setting a fixed state does not cancel the move already scheduled, which takes over 50 ms
    // later.
    headless::setMouse(100, 200, 2);
    int x = 0, y = 0, buttons = 0;
    mouseState(x, y, buttons);
    EXPECT_EQ(x, 100);
    sleepMs(50);
    mouseState(x, y, buttons);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(buttons, 1);
}

TEST_F(InputTest, MouseIsScriptedAndOutsideThePictureIsMinusOne) {
    int x, y, buttons;
    mouseState(x, y, buttons);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(buttons, 0);
    headless::setMouse(639, 0, 5);
    mouseState(x, y, buttons);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(buttons, 5);
    // Column 639 is still in the picture and 640 is the first outside it. Outside, the buttons
    // read 0 as well, although button state 1 was set.
    headless::setMouse(640, 10, 1);
    mouseState(x, y, buttons);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(buttons, 0);
}

TEST_F(InputTest, HeadlessJoysticksAreAbsent) {
    for (int index : {0, 1}) {
        int buttons = 0;
        // The array starts uninitialised, so joystickState must fill all eight axes even for an
        // absent stick.
        float axes[8];
        joystickState(index, buttons, axes);
        EXPECT_EQ(buttons, -1);
        for (float a : axes) EXPECT_EQ(a, -1000.0f);
    }
}

TEST_F(InputTest, VirtualClockMovesOnlyWhenTheGameSleeps) {
    double start = clockSeconds();
    EXPECT_EQ(start, 1000.0);
    EXPECT_EQ(clockSeconds(), start);
    sleepMs(250);
    EXPECT_NEAR(clockSeconds() - start, 0.25, 1e-6);
    // Sleeps of zero or less leave the clock alone; it never runs backwards.
    sleepMs(0);
    sleepMs(-5);
    EXPECT_NEAR(clockSeconds() - start, 0.25, 1e-6);
    headless::advanceClock(1.5);
    EXPECT_NEAR(clockSeconds() - start, 1.75, 1e-6);
}

TEST_F(InputTest, FramePacedLoopsTakeExactlyTheirFrameTime) {
    // The frame wait of a level: poll keys with 1 ms sleeps until the frame
    // time has passed. Each of 3000 frames must take the same 20 sleeps.
    for (double frameTime : {0.020, 1.0 / 60, 0.001}) {
        // Rounds the frame time up to whole milliseconds: 0.020 gives 20, 1/60 (16.67 ms) gives 17
        // and 0.001 gives 1. Rounding errors in a clock that counts up from 1000 must not make a
        // frame need one sleep more or less.
        int expected = static_cast<int>(frameTime * 1000 + 0.999);
        for (int frame = 0; frame < 3000; ++frame) {
            double frameStart = clockSeconds();
            int sleeps = 0;
            while (clockSeconds() - frameStart < frameTime) {
                takeKey();
                sleepMs(1);
                ++sleeps;
            }
            ASSERT_EQ(sleeps, expected) << "frame " << frame << " of " << frameTime;
        }
    }
}

TEST_F(InputTest, AFreshStartForgetsTheLastRun) {
    headless::setKeyHeld(scan::enter, true);
    headless::queueKey("q");
    headless::setMouse(3, 4, 1);
    headless::setMouseAfter(0.6, 5, 6, 1);
    sleepMs(500);
    waitKey();
    // Starting again without a shutdown must reset everything: the clock goes back from 1000.5 to
    // 1000.0, the wait count from 1 to 0, and the screen opened by SetUp is closed.
    start(Backend::headless);
    EXPECT_FALSE(keyHeld(scan::enter));
    EXPECT_EQ(takeKey(), "");
    EXPECT_EQ(clockSeconds(), 1000.0);
    EXPECT_EQ(headless::keyWaits(), 0);
    EXPECT_FALSE(screenIsOpen());
    EXPECT_EQ(backend(), Backend::headless);
    sleepMs(200);   // past the scripted move of the last run
    // Buttons starts at 1 so that the 0 expected below can only come from mouseState.
    int x = 0, y = 0, buttons = 1;
    mouseState(x, y, buttons);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(buttons, 0);
}
