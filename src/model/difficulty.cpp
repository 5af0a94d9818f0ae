/*
 * Looks up the row of rules for a difficulty text and derives the time limit and frame time from
 * it. Every query goes through difficultyRules, so an unknown text falls back to the same row
 * everywhere.
 */
#include "model/difficulty.h"

namespace {

constexpr DifficultyRules knownDifficulties[] = {
    // text     cannon  time  diamond  time limit                  frame   clock  bonus  undo
    {" frei ", 10, 0, 50, TimeLimitScale::oneUnit, 0.021, false, 0, true},
    {"leicht", 10, 20, 75, TimeLimitScale::doubled, 0.021, true, 1, true},
    {"mittel", 20, 15, 120, TimeLimitScale::halfAgain, 0.018, true, 2, true},
    {"schwer", 50, 10, 200, TimeLimitScale::asStored, 0.015, true, 5, false},
};
constexpr DifficultyRules noDifficulty = {"", 0, 0, 0, TimeLimitScale::asStored, 0.0, true, 0, true};

// 1.5 times, to the nearest whole number with halves going to the even one.
int16_t halfAgain(int16_t t) {
    // Works in whole numbers: 5 gives 15, cut to 7, which is odd and moves to 8; 3 gives 9, cut to
    // 4, which is even and stays. A negative value moves away from zero, so -5 gives -8.
    const int tripled = 3 * static_cast<int>(t);
    int result = tripled / 2;   // truncated towards zero
    if (tripled % 2 != 0 && result % 2 != 0) result += tripled > 0 ? 1 : -1;
    return static_cast<int16_t>(result);
}

}  // namespace

const DifficultyRules& difficultyRules(const std::string& difficultyText) {
    // The whole text must match, including the spaces around "frei".
    for (const DifficultyRules& rules : knownDifficulties)
        if (difficultyText == rules.text) return rules;
    return noDifficulty;
}

int16_t scaledTimeLimit(int16_t storedTime, const std::string& difficultyText) {
    switch (difficultyRules(difficultyText).timeLimit) {
        case TimeLimitScale::oneUnit: return 1;
        case TimeLimitScale::doubled: return static_cast<int16_t>(storedTime * 2);
        case TimeLimitScale::halfAgain: return halfAgain(storedTime);
        case TimeLimitScale::asStored: break;
    }
    return storedTime;
}

double frameTimeFor(const std::string& difficultyText) { return difficultyRules(difficultyText).frameSeconds; }
