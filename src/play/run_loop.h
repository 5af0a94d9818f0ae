// The level run loop: plays one level from its start key to its result. It is
// the only place where game time passes.
#pragma once

#include <cstdint>
#include <string>

#include "model/difficulty.h"   // frameTimeFor
#include "play/frame_input.h"

struct RunResult {
    int8_t livesLost = 0;   // 0, 1 (player 1 or the clock), -1 (player 2), 127 (Escape)
    int8_t endCode = 0;     // one of the end codes below; never 0 on return
};

// Why a run ended.
constexpr int8_t endWon = 1;            // no laser cannon is left
constexpr int8_t endPlayer1Lost = 2;    // player 1 in a beam or a hole, or the clock ran out
constexpr int8_t endPlayer2Lost = 3;    // player 2 in a beam or a hole
constexpr int8_t endSkipForward = 9;    // keypad plus held
constexpr int8_t endSkipBack = 10;      // minus held
constexpr int8_t endQuit = 11;          // Escape held
constexpr int8_t endWindowClosed = 12;  // the window's close button

// Called after each frame's time-out check, for tools and tests, with the
// frame's number (1 for the first frame after the start key) and the result
// as it stands. Returning false ends the run at once, without bonus or key
// wait (the result then keeps the frame's end code, 0 when none).
using FrameObserver = bool (*)(int frame, const RunResult& result);
extern FrameObserver frameObserver;

// The input of the last run, frame by frame from the start key: what the
// rules saw, from the keyboard and joysticks or from a script.
const KeyScript& lastRunInput();
// Feeds the runs that follow from a script instead of the keyboard and the
// joysticks (nullptr: back to those). Escape and the window's close button
// still end a scripted run. The script must outlive the runs it feeds.
void setRunInputScript(const KeyScript* script);

// Plays level `levelNumber` of the set "level/" + `levelSetName` (0: the
// single-level layout) and tells how it ended.
RunResult playLevel(const std::string& levelSetName, uint16_t levelNumber);
