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
#include "play/level_screen.h"
#include "play/messages.h"
#include "play/play_keys.h"
#include "play/player_control.h"
#include "play/setup.h"
#include "play/simulation.h"
#include "play/undo.h"
#include "storage/levelset.h"

FrameObserver frameObserver = nullptr;

namespace {

KeyScript recordedInput;
const KeyScript* inputScript = nullptr;

bool isWindowClose(const std::string& key) { return key == platform::windowCloseKey; }

// Keys pressed before the level was on screen must not start it.
void emptyKeyQueue() {
    do {
        platform::sleepMs(1);
    } while (!platform::takeKey().empty());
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
    // The frame time follows the chosen difficulty, also in the test game.
    frameTime = frameTimeFor(difficulty);
    startLevelRules(levelSetName, levelNumber);
    showLevelStart();
    resetLoadDisplay();
    resetPlayKeys();
    resetUndo();
    emptyKeyQueue();
    recordedInput.clear();
}

std::string startMessage(const std::string& levelSetName, uint16_t levelNumber) {
    if (runMode == runTestGame || levelNumber == 0) return testGameStartText();
    return levelStartText(levelSetName, levelNumber, levelCount);
}

// What the final key wait says: how the level ended and, in a game, whether
// the game goes on.
std::string endMessage(const RunResult& r, uint16_t levelNumber) {
    const bool inGame = runMode == runGame;
    if (r.endCode == endWon) return inGame && levelNumber >= levelCount ? setFinishedText() : levelWonText(true);
    if (r.endCode == endPlayer1Lost || r.endCode == endPlayer2Lost)
        return inGame && lives - r.livesLost < 1 ? gameOverText(score) : lifeLostText();
    return pressAKeyText();
}

// Shows the message and waits for a fresh key press; true when the window's
// close button was used instead.
bool waitWithMessage(const std::string& message) {
    showMessage(message);
    const bool closed = isWindowClose(platform::waitFreshKey());
    clearMessage();
    return closed;
}

// The frame's input: from the keyboard and the joysticks, or from the script
// fed in; Escape on the keyboard ends a scripted run all the same.
FrameInput takeFrameInput(int frame) {
    pollJoysticks();
    if (inputScript == nullptr) return readFrameInput();
    FrameInput input = inputScript->at(frame);
    if (platform::keyHeld(platform::scan::escape)) input.keys = static_cast<uint16_t>(input.keys | keyEscape);
    return input;
}

// The player's own keys, after the end checks: a restart is a lost life and
// ends the frame as a death does; the pause holds the frames outside debug
// mode, where P keeps the debug pause. See docs/decisions.md, "Pause,
// restart and undo keys".
void runPlayKeys(double& frameStart, RunResult& r, bool& restart, int& frame) {
    if (r.endCode == 0 && restartPressed()) {
        r.endCode = endPlayer1Lost;
        r.livesLost = 1;
        restart = true;
    }
    if (!debugMode && r.endCode == 0 && pausePressed() && pauseUntilKeyPress(frameStart))
        r.endCode = endWindowClosed;
    if (r.endCode == 0 && undoPressed() && undoOffered() && takeBackLastMove(recordedInput)) {
        // The level goes on from the frame before the move, shown anew and
        // waiting for a key as at its start.
        frame = levelFrame();
        drawWholeLevel();
        if (waitWithMessage(undoneText())) r.endCode = endWindowClosed;
        resetPlayKeys();
        frameStart = platform::clockSeconds();
    }
}

// One frame; returns false when a tool asked to stop the run.
bool runFrame(int& frame, double frameTime, RunResult& r, bool& restart) {
    double frameStart = platform::clockSeconds();
    const FrameInput input = takeFrameInput(frame);
    recordedInput.record(frame, input);
    const PlayerBeforeFrame before = playerBeforeFrame();
    stepLevelRules(input, r);
    showLevelFrame();
    noteMove(frame, recordedInput, before);
    if (debugMode) updateLoadDisplay(frameStart);
    runPlayKeys(frameStart, r, restart, frame);
    if (debugMode && runDebugKeys(frameStart)) r.endCode = endWindowClosed;
    if (waitForFrameEnd(frameStart, frameTime)) r.endCode = endWindowClosed;
    checkTimeOut(r);
    return frameObserver == nullptr || frameObserver(frame, r);
}

}  // namespace

const KeyScript& lastRunInput() { return recordedInput; }

void setRunInputScript(const KeyScript* script) { inputScript = script; }

RunResult playLevel(const std::string& levelSetName, uint16_t levelNumber) {
    for (;;) {
        double frameTime = 0.0;
        startRun(levelSetName, levelNumber, frameTime);
        RunResult r;
        // Closing the window while the level waits for its start key ends the
        // run instead of starting it.
        if (waitWithMessage(startMessage(levelSetName, levelNumber))) {
            r.endCode = endWindowClosed;
            return r;
        }
        bool restart = false;
        for (int frame = 1; r.endCode == 0; ++frame)
            if (!runFrame(frame, frameTime, r, restart)) return r;
        // The editor's test game counts no lives: a restart plays it again.
        if (restart && r.endCode == endPlayer1Lost && runMode == runTestGame) continue;

        if (r.endCode == endWon) {
            showMessage(levelWonText(false));
            if (payTimeBonus()) r.endCode = endWindowClosed;
        }
        if (r.endCode < endQuit && waitWithMessage(endMessage(r, levelNumber))) r.endCode = endWindowClosed;
        return r;
    }
}
