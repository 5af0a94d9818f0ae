/*
 * Lets a level run be inspected while it is stopped. runDebugKeys polls the held keys once per
 * call and runs the matching aids, and those that wait block until a key arrives. The two views
 * save the screen, draw over it, wait and put it back. The close button's key code becomes a true
 * result that is handed up to the caller.
 */
#include "play/debug_views.h"

#include <string>

#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

constexpr int jobListPageLines = 28;

// Keys left in the queue would end the view's first wait at once.
void emptyKeyQueue() {
    while (!platform::takeKey().empty()) {
    }
}

bool waitForKeyPress() { return platform::waitKey() == platform::windowCloseKey; }

// A copy of the whole screen, put back when the view closes.
platform::Image* saveScreen() {
    platform::Image* copy = platform::createImage(platform::screenWidth, platform::screenHeight);
    if (copy) platform::copyScreenToImage(copy, 0, 0, platform::screenWidth - 1, platform::screenHeight - 1);
    return copy;
}

// Takes ownership of the copy and frees it; without a copy the view's drawing stays on the screen.
void restoreScreen(platform::Image* copy) {
    if (!copy) return;
    platform::drawImageOpaque(copy, 0, 0);
    platform::freeImage(copy);
}

}  // namespace

std::string jobListLine(const Job& j) {
    return "(" + std::to_string(j.x) + "/" + std::to_string(j.y) + ") Dauer: " + std::to_string(j.period) +
           ", Art: " + std::to_string(static_cast<int8_t>(j.role)) + ", Stein: " + std::to_string(j.piece);
}

void drawBeamGrid() {
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y)
            platform::drawString8(20 * x - 16, 20 * y - 16, std::to_string(beamGrid[x][y]));
}

bool pauseUntilKey() { return waitForKeyPress(); }

void addDebugTime() {
    // The limit keeps a held key from piling up time: 30 becomes 130 and then stays, and 199 is
    // the most this can give.
    if (timeLeft < 100) timeLeft = static_cast<int16_t>(timeLeft + 100);
}

bool showBeamGrid() {
    emptyKeyQueue();
    platform::Image* copy = saveScreen();
    drawBeamGrid();
    const bool closed = waitForKeyPress();
    restoreScreen(copy);
    return closed;
}

bool showJobList() {
    emptyKeyQueue();
    platform::Image* copy = saveScreen();
    platform::clearScreen();
    bool closed = false;
    // Listing starts at slot 1, so the last valid index, jobSlots - 1, caps the count.
    const int count = jobCount < jobSlots ? jobCount : jobSlots - 1;
    for (int i = 1; i <= count && !closed; ++i) {
        platform::printLine(jobListLine(jobs[i]));
        // With 30 jobs it waits after the 28th and the 30th; with none it never waits.
        if (i % jobListPageLines == 0 || i == count) {
            closed = waitForKeyPress();
            platform::clearScreen();
        }
    }
    restoreScreen(copy);
    return closed;
}

bool runDebugKeys(double& frameStart) {
    bool closed = false;
    if (platform::keyHeld(platform::scan::p)) {
        closed = pauseUntilKey() || closed;
        frameStart = platform::clockSeconds();
    }
    if (platform::keyHeld(platform::scan::z)) addDebugTime();
    if (platform::keyHeld(platform::scan::l)) {
        // The call stands left of || so that the view still runs when closed is already true.
        closed = showBeamGrid() || closed;
        frameStart = platform::clockSeconds();
    }
    if (platform::keyHeld(platform::scan::tab)) {
        closed = showJobList() || closed;
        frameStart = platform::clockSeconds();
    }
    return closed;
}
