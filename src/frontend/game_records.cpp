/*
 * Carries the menu's set, start level and difficulty between the shared globals and the saved
 * progress. openWhereLastLeft needs setFileNames filled first; recordGameEnd hands over the score
 * and then saves through rememberWhereLeft.
 */
#include "frontend/game_records.h"

#include <string>

#include "frontend/level_sets.h"
#include "frontend/main_menu.h"
#include "frontend/player_file.h"
#include "frontend/progress.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

void readSetHeaderOf(const std::string& set) {
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    readSetHeader(set, flag, comment, author, release);
}

}  // namespace

void openWhereLastLeft() {
    for (int i = 1; i <= setCount; ++i)
        if (setFileNames[i] == progress.lastSet) currentSet = static_cast<uint8_t>(i);
    // Read before the start level is chosen, because that is cut to levelCount: level 12 saved
    // with 10 left gives 10, and an empty set gives 1.
    readSetHeaderOf(setFileNames[currentSet]);
    // A set that lost levels since opens on its last one.
    if (progress.lastSet == setFileNames[currentSet] && progress.lastLevel >= 1)
        startLevel = progress.lastLevel <= levelCount ? progress.lastLevel : (levelCount >= 1 ? levelCount : 1);
    // A saved text that equals none of the four leaves difficulty as it was; the blanks in " frei
    // " count.
    for (const char* d : {" frei ", "leicht", "mittel", "schwer"})
        if (progress.lastDifficulty == d) difficulty = d;
}

void rememberWhereLeft() {
    progress.lastSet = setFileNames[currentSet];
    progress.lastLevel = startLevel;
    progress.lastDifficulty = difficulty;
    savePlayerFile();
}

void recordGameEnd() {
    // Debug mode's keys can add time to a level: its games set no best.
    if (!debugMode) recordGameScore(GameKey{setFileNames[currentSet], difficulty}, score, platform::todayDate());
    // Runs for debug games too; only their score is left out.
    rememberWhereLeft();
}
