#include "play/hud.h"

#include <string>

#include "model/globals.h"
#include "platform/platform.h"

void printScoreLine() {
    platform::locateText(2, 30);
    platform::printLine("Punkte: " + std::to_string(score));
}

void printClockLine(int value, bool trailingBlank) {
    platform::setColour(0xFFFFFF);
    platform::locateText(2, 50);
    platform::printLine("Zeit: " + std::to_string(value) + (trailingBlank ? " " : ""));
}
