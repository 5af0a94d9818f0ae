// What the difficulty changes: the points for a hit, the level time a cannon
// gives, the time limit, the frame time, whether the level clock runs, the
// bonus for each clock unit left and whether moves can be taken back. One row
// per difficulty text.
#pragma once

#include <cstdint>
#include <string>

// How the stored time limit (the limit for "schwer") becomes the level's.
enum class TimeLimitScale : uint8_t {
    oneUnit,     // always 1 (the clock does not run)
    doubled,     // twice the stored time
    halfAgain,   // 1.5 times, halves to the even neighbour
    asStored,
};

struct DifficultyRules {
    const char* text;             // the six-character difficulty text
    uint16_t cannonPoints;        // for each hit on a cannon
    int16_t cannonTime;           // level time each hit on a cannon gives
    uint16_t diamondPoints;       // for lighting a dark diamond
    TimeLimitScale timeLimit;
    double frameSeconds;          // 0 for an unknown text: frames as fast as the loop runs
    bool clockRuns;               // the level clock counts down
    uint16_t bonusPerClockUnit;   // points for each unit left when the level is won
    bool undoOffered;             // Backspace takes back moves
};

// The rules for a difficulty text; a text that is none of the four gets the
// rules of no difficulty: nothing paid, the stored time, no frame wait, a
// running clock, moves that can be taken back.
const DifficultyRules& difficultyRules(const std::string& difficultyText);

// The level's time limit for a stored one under `difficultyText` (16-bit).
int16_t scaledTimeLimit(int16_t storedTime, const std::string& difficultyText);

// Seconds per frame for a difficulty text; 0 for an unknown text.
double frameTimeFor(const std::string& difficultyText);
