#include "play/run_loop.h"

#include <algorithm>

#include "mechanics/jobs.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/difficulty.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "platform/platform.h"
#include "play/debug_views.h"
#include "play/hud.h"
#include "play/player_control.h"
#include "play/setup.h"

FrameObserver frameObserver = nullptr;

namespace {

constexpr int framesPerClockUnit = 50;

bool isWindowClose(const std::string& key) { return key == platform::windowCloseKey; }

// Keys pressed before the level was on screen must not start it.
void emptyKeyQueue() {
    do {
        platform::sleepMs(1);
    } while (!platform::takeKey().empty());
}

void stepAllJobs() {
    // Jobs appended during the loop are first stepped in the next frame.
    const int last = std::min<int>(jobCount, jobSlots - 1);
    for (int j = 0; j <= last; ++j) stepJob(j);
}

void tickLevelClock(uint8_t& secondTicks) {
    secondTicks += 1;
    if (secondTicks <= 49) return;
    secondTicks = 0;
    if (difficultyRules(difficulty).clockRuns) timeLeft = static_cast<int16_t>(timeLeft - 1);
    printClockLine(timeLeft, true);
}

// A standing player is lost on any beam or in a hole; a walking one is tested
// again once it has reached the next cell.
bool playerLost(const Player& p) {
    const bool onBoard = p.x < boardColumns && p.y < boardRows;
    return p.step == 0 && (beamsAt(p.x, p.y) != 0 || (onBoard && board[p.x][p.y] == kind::hole));
}

void checkEnds(RunResult& r) {
    if (playerLost(players[1])) {
        r.endCode = endPlayer1Lost;
        r.livesLost = 1;
    }
    if (playerLost(players[2])) {
        r.endCode = endPlayer2Lost;
        r.livesLost = -1;
    }
    if (cannonCount == 0) r.endCode = endWon;
    if (platform::keyHeld(platform::scan::keypadPlus)) r.endCode = endSkipForward;
    if (platform::keyHeld(platform::scan::minus)) r.endCode = endSkipBack;
    if (platform::keyHeld(platform::scan::escape)) {
        r.endCode = endQuit;
        r.livesLost = 127;
    }
}

// Polls the key queue with 1 ms sleeps until the frame's time has passed;
// the controls are read from the held keys, so queued keys are dropped.
// Returns true when the window's close button was used.
bool waitForFrameEnd(double frameStart, double frameTime) {
    std::string key;
    do {
        key = platform::takeKey();
        platform::sleepMs(1);
    } while (!(platform::clockSeconds() - frameStart > frameTime) && !isWindowClose(key));
    return isWindowClose(key);
}

// Takes keys up to and including the window's close event.
void takeCloseKey() {
    while (!isWindowClose(platform::takeKey())) {
    }
}

// The time left is counted down on screen and paid out as points. Closing the
// window pays what is left at once and ends the count-down; returns true then.
// See docs/decisions.md, "Closing the window during the time bonus".
bool payTimeBonus() {
    const int perUnit = difficultyRules(difficulty).bonusPerClockUnit;
    for (int t = timeLeft - 1; t >= 0; --t) {
        if (platform::closeWaiting()) {
            takeCloseKey();
            score = static_cast<uint16_t>(score + (t + 1) * perUnit);
            // "Zeit: 0", with blanks over the digits of the longer count before.
            platform::setColour(0xFFFFFF);
            platform::locateText(2, 50);
            platform::printLine("Zeit: 0" + std::string(std::to_string(t + 1).size(), ' '));
            printScoreLine();
            return true;
        }
        printClockLine(t, true);
        score = static_cast<uint16_t>(score + perUnit);
        printScoreLine();
        platform::sleepMs(10);
    }
    return false;
}

void startRun(const std::string& levelSetName, uint16_t levelNumber, double& frameTime) {
    platform::clearScreen();
    if (soundReady) FSOUND_PlaySound(FSOUND_FREE, laserSample);
    setupLevel(levelSetName, levelNumber);
    frameTime = frameTimeFor(difficulty);
    if (runMode == runTestGame) {
        // The editor's test game runs on the hard rules with an open clock.
        difficulty = "schwer";
        timeLeft = 0;
    }
    resetLoadDisplay();
    emptyKeyQueue();
}

// One frame; returns false when a tool asked to stop the run.
bool runFrame(int frame, double frameTime, uint8_t& secondTicks, RunResult& r) {
    double frameStart = platform::clockSeconds();
    pollJoysticks();
    updatePlayer(1);
    updatePlayer(2);
    stepAllJobs();
    tickLevelClock(secondTicks);
    if (debugMode) updateLoadDisplay(frameStart);
    checkEnds(r);
    if (debugMode && runDebugKeys(frameStart)) r.endCode = endWindowClosed;
    if (waitForFrameEnd(frameStart, frameTime)) r.endCode = endWindowClosed;
    if (timeLeft < 1 && runMode < 10) {
        r.endCode = endPlayer1Lost;
        r.livesLost = 1;
    }
    return frameObserver == nullptr || frameObserver(frame, r);
}

}  // namespace

RunResult playLevel(const std::string& levelSetName, uint16_t levelNumber) {
    double frameTime = 0.0;
    startRun(levelSetName, levelNumber, frameTime);
    RunResult r;
    // Closing the window while the level waits for its start key ends the run
    // instead of starting it.
    if (isWindowClose(platform::waitKey())) {
        r.endCode = endWindowClosed;
        return r;
    }
    uint8_t secondTicks = 0;
    for (int frame = 1; r.endCode == 0; ++frame)
        if (!runFrame(frame, frameTime, secondTicks, r)) return r;

    if (r.endCode == endWon && payTimeBonus()) r.endCode = endWindowClosed;
    if (r.endCode < endQuit && isWindowClose(platform::waitKey())) r.endCode = endWindowClosed;
    return r;
}
