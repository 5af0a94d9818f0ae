/*
 * Keeps the input of won levels and plays it back through playLevel. A level's start is noted
 * before it is played, and its end compares against that note to build the solution. The hash of
 * the stored level ties both halves together: it is saved with a win and must match again before a
 * replay. The game's globals carry score, lives and difficulty, so a replay borrows them and puts
 * them back.
 */
#include "frontend/solutions.h"

#include "frontend/player_file.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

// Level 0 means that no start has been noted yet; noteLevelEnd then keeps nothing.
struct LevelUnderWay {
    std::string set;
    uint16_t level = 0;
    uint64_t hash = 0;
    uint16_t scoreBefore = 0;
};
LevelUnderWay underWay;

// The FrameInput packed into 32 bits: the keys, then each joystick's direction.
uint32_t packInput(const FrameInput& input) {
    // Keys fill bits 0 to 15, the joysticks bits 16 to 23 and 24 to 31: keys 0x0012 with
    // directions 3 and 1 give 0x01030012. The casts keep the shift by 24 in unsigned arithmetic.
    // unpackInput must mirror this layout.
    return input.keys | static_cast<uint32_t>(input.joysticks[0]) << 16 | static_cast<uint32_t>(input.joysticks[1]) << 24;
}

FrameInput unpackInput(uint32_t held) {
    FrameInput input;
    input.keys = static_cast<uint16_t>(held & 0xFFFF);
    input.joysticks[0] = static_cast<uint8_t>(held >> 16);
    input.joysticks[1] = static_cast<uint8_t>(held >> 24);
    return input;
}

// Drops the last four characters, the file extension; names of four or fewer stay whole.
std::string setTitle(const std::string& set) { return set.size() > 4 ? set.substr(0, set.size() - 4) : set; }

}  // namespace

uint64_t storedLevelHash(const std::string& set, uint16_t level) {
    loadLevel(set, level);
    uint16_t cells[640];
    int i = 0;
    // Column by column, top to bottom. The hash depends on this order, so changing it would make
    // the kept solutions no longer match.
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) cells[i++] = board[x][y];
    return hashLevelData(timeLeft, cells);
}

std::vector<InputChange> changesOf(const KeyScript& script) {
    std::vector<InputChange> changes;
    for (const KeyChange& c : script.changes)
        changes.push_back(InputChange{static_cast<uint32_t>(c.frame), packInput(c.input)});
    return changes;
}

KeyScript scriptOf(const Solution& solution) {
    KeyScript script;
    for (const InputChange& c : solution.changes)
        script.changes.push_back(KeyChange{static_cast<int>(c.frame), unpackInput(c.held)});
    script.lastFrame = static_cast<int>(solution.frames);
    return script;
}

void noteLevelStart(const std::string& set, uint16_t level) {
    underWay = LevelUnderWay{set, level, storedLevelHash(set, level), score};
}

void noteLevelEnd(const RunResult& result) {
    if (result.endCode != endWon || debugMode || underWay.level == 0) return;
    const KeyScript& input = lastRunInput();
    Solution run;
    run.levelHash = underWay.hash;
    // Only this level's points: 1200 before and 1550 after give 350.
    run.score = static_cast<uint16_t>(score - underWay.scoreBefore);
    run.frames = static_cast<uint32_t>(input.lastFrame);
    run.changes = changesOf(input);
    recordLevelWon(LevelKey{underWay.set, underWay.level, difficulty}, run);
    savePlayerFile();
}

WatchedRun watchSolution(const LevelKey& key) {
    WatchedRun watched;
    const Solution* kept = solutionFor(key, storedLevelHash(key.set, key.level));
    if (!kept) return watched;
    const KeyScript script = scriptOf(*kept);
    const std::string menuDifficulty = difficulty;
    const uint16_t menuScore = score;
    const int8_t menuLives = lives;
    difficulty = key.difficulty;
    // Starting at 0 makes the final score the points of this level alone.
    score = 0;
    lives = 3;
    platform::setWindowTitle("Quarz 3.02 - Loesung " + setTitle(key.set) + ", Level " + std::to_string(key.level));
    setRunInputScript(&script);
    watched.result = playLevel(key.set, key.level);
    // The game was given a pointer to the local script, so it must be taken back before this
    // function returns.
    setRunInputScript(nullptr);
    watched.played = true;
    watched.score = score;
    watched.frames = static_cast<uint32_t>(lastRunInput().lastFrame);
    difficulty = menuDifficulty;
    score = menuScore;
    lives = menuLives;
    return watched;
}
