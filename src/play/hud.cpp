/*
 * Prints the score, the clock and the debug load lines at fixed text positions. Each call of
 * updateLoadDisplay raises loadPeak if the frame took longer than the longest so far, and the
 * fiftieth call prints the figures and starts a new window.
 */
#include "play/hud.h"

#include <string>

#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"

uint8_t loadFrames = 0;
float loadPeak = 0.0f;
double lastLoadFigure = 0.0;

// Sets no colour, so the score takes whichever one is current.
void printScoreLine() {
    platform::locateText(2, 30);
    platform::printLine("Punkte: " + std::to_string(score));
}

void printClockLine(int value, bool trailingBlank) {
    platform::setColour(0xFFFFFF);
    platform::locateText(2, 50);
    platform::printLine("Zeit: " + std::to_string(value) + (trailingBlank ? " " : ""));
}

void resetLoadDisplay() {
    loadFrames = 0;
    loadPeak = 0.0f;
    lastLoadFigure = 0.0;
}

namespace {

void printLoadLines() {
    platform::setColour(0xFFFFFF);
    // The blank wipes the second digit when the count drops below ten.
    platform::locateText(1, 50);
    platform::printLine("Laser: " + std::to_string(cannonCount) + " ");
    // The peak is in seconds and 20 ms is 100 percent: 0.01 s gives 50.
    lastLoadFigure = 5000.0 * loadPeak;
    platform::locateText(1, 60);
    platform::printLine(platform::formatNumber("AUSLASTUNG:####.##%", lastLoadFigure));
    platform::locateText(2, 60);
    platform::printLine("Threads: " + std::to_string(jobCount) + "  ");
}

}  // namespace

void updateLoadDisplay(double frameStart) {
    loadFrames += 1;
    if (loadPeak < platform::clockSeconds() - frameStart)
        loadPeak = static_cast<float>(platform::clockSeconds() - frameStart);
    if (loadFrames == 50) {
        printLoadLines();
        // Cleared only after printing, which reads the peak.
        loadPeak = 0.0f;
        loadFrames = 0;
    }
}
